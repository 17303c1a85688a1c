#pragma once
// Promises: a handler settles a promise with a list of values; Then chains the next one, which is
// started as soon as this one is settled (at once when it already is). All and Any watch a list
// of promises once a frame on the game timer.
#include <any>
#include <functional>
#include <memory>
#include <vector>

class Promise : public std::enable_shared_from_this<Promise> {
public:
    enum class Status { None = 0, Pending = 1, Resolved = 2, Rejected = 3 };
    using Values = std::vector<std::any>;
    using Callback = std::function<void(const Values&)>;
    using Settle = std::function<void(Values)>;
    using Handler = std::function<void(Settle resolve, Settle reject)>;
    using Ptr = std::shared_ptr<Promise>;

    // new Promise(handler): the handler runs at once with this promise's resolve and reject.
    static Ptr Create(Handler handler);

    Ptr Then(Callback resolve, Callback reject = {});
    Ptr Then(Handler handler);

    void Resolve(Values values = {});
    void Reject(Values values = {});

    // This promise and every one after it in the chain are resolved.
    bool isResolvedRecursive() const;
    bool isRejectedRecursive() const;  // this one or one after it was rejected

    // Resolves once every chain is fully resolved; rejects as soon as one is rejected.
    static Ptr All(std::vector<Ptr> promises);
    static Ptr Any(std::vector<Ptr> promises) { return Any(1, std::move(promises)); }
    // Resolves once `count` chains (clamped to 1..size) are fully resolved; rejects once so many
    // were rejected that `count` can no longer be reached. None for an empty list.
    static Ptr Any(int count, std::vector<Ptr> promises);

    Status status = Status::None;
    Ptr thenPromise;
    Callback actResolve;
    Callback actReject;
    Handler handler;
    Values paras;

private:
    void begin();
    void statusStep();
    void startAfter(Status settled, const Values& values);
    static Ptr watch(std::vector<Ptr> promises, int count);
};

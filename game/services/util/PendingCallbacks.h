#pragma once
// Requests to the native SDK that wait for an answer text: the publisher layer's one way of
// holding a callback until the SDK reports back. Each request is kept under a key (a placement,
// an action name) with its callback and a time limit in unscaled time, and ends exactly once: by
// its answer, or at the limit as a failure. An answer whose key matches nothing waiting (another
// key, another letter case, nothing asked for) is logged and dropped and changes nothing.
//
// How a second request is handled is the mode:
//   Single   one request at a time, over all keys; another is refused while one waits
//   Replace  one slot: a newer request replaces the waiting one, which is then never called
//   Queue    first in, first out per key: each answer ends the oldest request of its key
//   Shared   per key: one answer ends every request waiting on that key
//
// Callbacks run after their request has left the list, so a callback may ask again at once.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"

template <class... Result>
class PendingCallbacks {
public:
    using Callback = std::function<void(Result...)>;
    enum class Mode { Single, Replace, Queue, Shared };

    // `owner` names the holder in the log; `failure` is what a request gets at its time limit.
    PendingCallbacks(std::string owner, Mode mode, std::tuple<Result...> failure)
        : state_(std::make_shared<State>(State{std::move(owner), mode, std::move(failure), {}, 0, {}})) {}
    // Timers left behind find nothing to end.
    ~PendingCallbacks() = default;
    PendingCallbacks(const PendingCallbacks&) = delete;
    PendingCallbacks& operator=(const PendingCallbacks&) = delete;

    // Keeps the request; false when refused (Single, with one waiting): the callback is not kept.
    // A limit of 0 or less waits without one (for answers that are not ours to bound).
    bool add(const std::string& key, Callback callback, double timeLimitSeconds) {
        State& s = *state_;
        if (s.mode == Mode::Single && !s.entries.empty()) {
            spdlog::warn("{}: {} refused, {} still waits for its answer", s.owner, key, s.entries.front().key);
            return false;
        }
        if (s.mode == Mode::Replace && !s.entries.empty()) {
            spdlog::info("{}: {} replaces the waiting {}, which will not be called", s.owner, key, s.entries.front().key);
            clear();
        }
        Entry e{++s.nextId, key, std::move(callback), {}};
        if (eng::Engine* engine = eng::Engine::current(); engine && timeLimitSeconds > 0) {
            std::weak_ptr<State> weak = state_;
            const uint64_t id = e.id;
            e.timer = engine->scheduler().addTimer(timeLimitSeconds, 1, true, [weak, id, timeLimitSeconds] {
                if (auto live = weak.lock()) timeOut(live, id, timeLimitSeconds);
            });
        }
        s.entries.push_back(std::move(e));
        return true;
    }

    // Ends the request (or, Shared, the requests) of that key with the answer; false, logged,
    // when nothing waits under exactly that key.
    bool answer(const std::string& key, Result... result) {
        std::vector<Entry> ending = take(key);
        if (ending.empty()) {
            spdlog::warn("{}: an answer for {}, which nothing waits for; dropped", state_->owner, key);
            return false;
        }
        for (Entry& e : ending)
            if (e.callback) e.callback(result...);
        return true;
    }

    // Ends what waits under that key as a failure (its answer could not be read).
    bool fail(const std::string& key) {
        const auto failure = state_->failure;
        return std::apply([&](const Result&... r) { return answer(key, r...); }, failure);
    }

    // Called with the key of a request that reached its time limit, before its callback: the
    // holder can tell the SDK to drop what it still shows for it.
    void onTimeOut(std::function<void(const std::string& key)> hook) { state_->timedOut = std::move(hook); }

    bool waiting() const { return !state_->entries.empty(); }
    size_t count(const std::string& key) const {
        size_t n = 0;
        for (const Entry& e : state_->entries) n += e.key == key;
        return n;
    }
    // The keys waiting, oldest first, once each.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const Entry& e : state_->entries)
            if (std::find(out.begin(), out.end(), e.key) == out.end()) out.push_back(e.key);
        return out;
    }

    // Drops every request uncalled (the holder goes away).
    void clear() {
        for (Entry& e : state_->entries) removeTimer(e);
        state_->entries.clear();
    }

private:
    struct Entry {
        uint64_t id;
        std::string key;
        Callback callback;
        eng::TimerHandle timer;
    };
    struct State {
        std::string owner;
        Mode mode;
        std::tuple<Result...> failure;
        std::vector<Entry> entries;
        uint64_t nextId;
        std::function<void(const std::string&)> timedOut;
    };

    static void removeTimer(Entry& e) {
        if (!e.timer) return;
        if (eng::Engine* engine = eng::Engine::current()) engine->scheduler().removeTimer(e.timer);
        e.timer = {};
    }

    // The entries that an answer for `key` ends, out of the list.
    std::vector<Entry> take(const std::string& key) {
        std::vector<Entry> out;
        auto& list = state_->entries;
        for (auto it = list.begin(); it != list.end();) {
            if (it->key != key) {
                ++it;
                continue;
            }
            removeTimer(*it);
            out.push_back(std::move(*it));
            it = list.erase(it);
            if (state_->mode != Mode::Shared) break;
        }
        return out;
    }

    static void timeOut(const std::shared_ptr<State>& s, uint64_t id, double seconds) {
        auto it = std::find_if(s->entries.begin(), s->entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == s->entries.end()) return;
        Entry e = std::move(*it);
        s->entries.erase(it);
        spdlog::warn("{}: no answer for {} in {} s; it ends as a failure", s->owner, e.key, seconds);
        if (auto hook = s->timedOut) hook(e.key);
        const auto failure = s->failure;
        if (e.callback) std::apply([&](const Result&... r) { e.callback(r...); }, failure);
    }

    std::shared_ptr<State> state_;
};

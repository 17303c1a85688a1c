/*
 * Keeps a journal of the store's durable writes, one JSON object a line, and can kill the process
 * at a chosen point to test recovery. As the store's observer it gets intent(), step() and
 * committed() calls, and a shared sequence number ties a commit to its intent. FrameCrash does the
 * same kill at a frame instead of a write step.
 */
#include "app/sim/CommitJournal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/store/Files.h"

namespace sim {

namespace fs = std::filesystem;

CommitJournal::CommitJournal(const fs::path& file, const fs::path& dataFolder, int64_t crashAtWrite)
    : dataFolder_(dataFolder), crashAtWrite_(crashAtWrite) {
    if (!file.empty()) {
        // Appending keeps the lines of earlier runs, so a run after a crash continues the same
        // file, set off by its own "start" line.
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) throw std::runtime_error("--commit-journal " + file.string() + ": cannot write the file");
        line({{"event", "start"}});
    }
    // Registered even without a file, since crashAtWrite needs the steps too. It comes last
    // because a throw above skips the destructor, which would leave the store with a dangling
    // observer.
    eng::setStoreObserver(this);
}

CommitJournal::~CommitJournal() {
    // Another observer may have been set since, and that one must stay.
    if (eng::storeObserver() == this) eng::setStoreObserver(nullptr);
    if (fd_ >= 0) ::close(fd_);
}

nlohmann::ordered_json CommitJournal::describe(const char* event, int64_t seq, const eng::DurableWrite& w) const {
    using Kind = eng::DurableWrite::Kind;
    nlohmann::ordered_json j{{"event", event}, {"seq", seq}};
    switch (w.kind) {
        case Kind::SetInt: j.update({{"kind", "int"}, {"key", w.target}, {"value", w.intValue}}); break;
        case Kind::SetFloat: j.update({{"kind", "float"}, {"key", w.target}, {"value", w.floatValue}}); break;
        case Kind::SetString: j.update({{"kind", "string"}, {"key", w.target}, {"value", w.text}}); break;
        case Kind::DeleteKey: j.update({{"kind", "delete"}, {"key", w.target}}); break;
        case Kind::DeleteAll: j["kind"] = "delete-all"; break;
        case Kind::File: {
            // Saves are named inside the data folder, so a kept folder can be replayed anywhere.
            const fs::path p(w.target);
            std::error_code ec;
            const fs::path rel = eng::files::isInside(dataFolder_, p) ? fs::relative(p, dataFolder_, ec) : p;
            j.update({{"kind", "file"}, {"file", ec ? p.string() : rel.generic_string()}, {"text", w.text}});
            break;
        }
    }
    // The writes of one store transaction, which land together.
    if (w.transaction != 0) j["tx"] = w.transaction;
    return j;
}

void CommitJournal::intent(const eng::DurableWrite& w) {
    openSeq_ = ++seq_;
    // Several writes can be open at once, so each is remembered by target. After intents 5 for "a"
    // and 6 for "b", a commit of "a" is still written with 5.
    openByTarget_[std::string(w.target)] = openSeq_;
    line(describe("intent", openSeq_, w));
}

void CommitJournal::committed(const eng::DurableWrite& w) {
    const auto it = openByTarget_.find(std::string(w.target));
    // A commit whose target has no open intent takes the latest number.
    const int64_t seq = it == openByTarget_.end() ? openSeq_ : it->second;
    if (it != openByTarget_.end()) openByTarget_.erase(it);
    line(describe("committed", seq, w));
}

void CommitJournal::step(eng::WriteStep s) {
    // Counts steps, not whole writes: 3 stops at the third step reported, whichever write it
    // belongs to. Zero or less turns this off.
    if (crashAtWrite_ <= 0 || ++steps_ != crashAtWrite_) return;
    crash({{"write", crashAtWrite_}, {"step", eng::toString(s)}, {"seq", openSeq_}});
}

void CommitJournal::crash(nlohmann::ordered_json where) {
    nlohmann::ordered_json j{{"event", "crash"}};
    j.update(where);
    // Written before the signal, because SIGKILL cannot be caught and no destructor runs after it.
    line(j);
    ::raise(SIGKILL);
    _exit(137);  // not reached
}

void CommitJournal::line(const nlohmann::ordered_json& j) {
    if (fd_ < 0) return;
    // Invalid UTF-8 is replaced, as dump() would otherwise throw in the middle of a store write.
    const std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write() may take only part of the text, so the loop goes on with the rest. Nothing is
        // buffered in the process, so finished lines outlive the kill.
        const ssize_t n = ::write(fd_, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void FrameCrash::deliverMessages() {
    // A frame of 0 or less turns the crash off. The journal is optional; the kill happens without
    // it too.
    if (frame_ <= 0 || engine().time().frameCount < frame_) return;
    if (journal_) journal_->crash({{"frame", frame_}});
    ::raise(SIGKILL);
}

}  // namespace sim

#pragma once
// The runner's journal of durable writes and its crash points.
//
// Each store write and atomic file write becomes JSON lines in the journal: "intent" before it and
// "committed" after it, with the same "seq" (counted from 1 in each run, after a "start" line).
// Every line is one write(2) on a file opened for appending, so a kill at any moment loses at
// most the line being written. A run may also kill itself (SIGKILL) at the N-th step of all its
// durable writes, or at the start of frame N, after a "crash" line naming where.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/EngineModule.h"
#include "engine/store/StoreObserver.h"

namespace sim {

class CommitJournal : public eng::StoreObserver {
public:
    // An empty file journals nothing (the crash points still act); throws when the file cannot be opened.
    CommitJournal(const std::filesystem::path& file, const std::filesystem::path& dataFolder, int64_t crashAtWrite);
    ~CommitJournal() override;
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    void intent(const eng::DurableWrite& w) override;
    void committed(const eng::DurableWrite& w) override;
    void step(eng::WriteStep step) override;

    [[noreturn]] void crash(nlohmann::ordered_json where);

private:
    nlohmann::ordered_json describe(const char* event, int64_t seq, const eng::DurableWrite& w) const;
    void line(const nlohmann::ordered_json& j);

    int fd_ = -1;
    std::filesystem::path dataFolder_;
    int64_t crashAtWrite_ = 0;
    int64_t steps_ = 0;
    int64_t seq_ = 0;
    int64_t openSeq_ = 0;                          // the latest intent
    std::map<std::string, int64_t> openByTarget_;  // intents waiting for their commit, by key or file
};

// Kills the run at the start of a chosen frame (step 2 of the frame loop).
class FrameCrash : public eng::EngineModule {
public:
    using eng::EngineModule::EngineModule;
    void arm(int64_t frame, CommitJournal* journal) {
        frame_ = frame;
        journal_ = journal;
    }
    void deliverMessages() override;

private:
    int64_t frame_ = 0;
    CommitJournal* journal_ = nullptr;
};

}  // namespace sim

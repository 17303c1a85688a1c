/*
 * Routes save problems to the log and to one process-wide handler. A mutex guards the handler and
 * the told-once flag, which reports from different threads share.
 */
#include "engine/store/SaveTrouble.h"

#include <mutex>
#include <utility>

#include <spdlog/spdlog.h>

namespace eng {

namespace {
std::mutex gMutex;
std::function<void(SaveTrouble, const std::string&)> gTell;
bool gToldNotSaving = false;
}  // namespace

const char* playerText(SaveTrouble trouble) {
    switch (trouble) {
        case SaveTrouble::NotSaving:
            return "Your progress is not being saved: the game cannot write to its data folder (is the disk full "
                   "or read-only?). You can play on, but what you win now will be lost when you quit.";
        case SaveTrouble::StoreReset:
            return "Your saved progress was damaged and could not be read. It was set aside, and the game starts "
                   "as for a new player.";
        case SaveTrouble::StoreRestored:
            return "Your saved progress was damaged. It was set aside, and the game goes on from the last good "
                   "copy it kept, which may miss your latest progress.";
    }
    return "";
}

void setSaveTroubleHandler(std::function<void(SaveTrouble, const std::string&)> tell) {
    std::lock_guard<std::mutex> guard(gMutex);
    gTell = std::move(tell);
}

void reportSaveTrouble(SaveTrouble trouble, const std::string& line) {
    std::function<void(SaveTrouble, const std::string&)> tell;
    {
        std::lock_guard<std::mutex> guard(gMutex);
        // exchange sets the flag and gives its old value, so the first NotSaving passes and later
        // ones stop here. The flag is set even when no handler is installed, so one installed
        // later is not told.
        if (trouble == SaveTrouble::NotSaving && std::exchange(gToldNotSaving, true)) {
            spdlog::debug("{}", line);
            return;
        }
        // Copied so that the call below runs without the lock: a handler that itself reports or
        // replaces the handler would otherwise deadlock.
        tell = gTell;
    }
    spdlog::error("{}", line);
    if (tell) tell(trouble, line);
}

}  // namespace eng

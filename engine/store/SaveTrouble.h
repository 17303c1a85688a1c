#pragma once
// What a player must be told about their progress, wherever the store or a save finds it: writes
// that no longer reach the disk, or a damaged store set aside. The window shows it in a message
// box, the headless runner only logs it.
#include <functional>
#include <string>

namespace eng {

enum class SaveTrouble {
    NotSaving,      // a write failed (a full disk, a read-only folder or store): progress is kept in memory only
    StoreReset,     // the store was damaged and set aside: a new player's progress
    StoreRestored,  // the store was damaged and set aside: the last good copy was taken
};

// The line a player reads for each kind.
const char* playerText(SaveTrouble trouble);

// `tell` gets the kind and the log line; null: log only.
void setSaveTroubleHandler(std::function<void(SaveTrouble, const std::string& line)> tell);
// Logs `line` as an error and tells the handler. Writes that fail are told once per process (the
// store's and the saves' alike): later ones are logged only as debug lines.
void reportSaveTrouble(SaveTrouble trouble, const std::string& line);

}  // namespace eng

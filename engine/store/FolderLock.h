#pragma once
// One game per data folder: a lock file inside it, held open with an exclusive lock for as long as
// the holder lives. The operating system drops the lock when the process ends, however it ends, so
// a killed game never leaves its folder locked. The lock belongs to the process: holders in one
// process on one folder share it.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace eng {

inline constexpr const char* kFolderLockName = "skyswarm.lock";

// Another process holds the folder; what() is the one line to show.
class FolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FolderLock {
public:
    // Throws FolderInUse when another process holds `folder`, std::runtime_error when the lock file
    // cannot be made.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::filesystem::path key_;
};

}  // namespace eng

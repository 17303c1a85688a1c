#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

namespace eng {

namespace fs = std::filesystem;

namespace {
struct Held {
    int fd = -1;
    int holders = 0;
};
std::mutex gLock;
std::map<fs::path, Held> gHeld;

fs::path keyOf(const fs::path& folder) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(folder, ec);
    return ec ? fs::absolute(folder, ec) : key;
}
}  // namespace

FolderLock::FolderLock(const fs::path& folder) : key_(keyOf(folder)) {
    std::lock_guard<std::mutex> guard(gLock);
    Held& held = gHeld[key_];
    if (held.holders > 0) {
        ++held.holders;
        return;
    }
    const fs::path file = key_ / kFolderLockName;
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A folder nobody can write to cannot be overwritten by a second copy either; the store
        // says that nothing is saved.
        spdlog::warn("cannot lock the data folder {}: {}", key_.string(), std::strerror(errno));
        held.holders = 1;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        gHeld.erase(key_);
        if (err == EWOULDBLOCK)
            throw FolderInUse("the data folder " + key_.string() + " is in use by another copy of the game; close it first");
        throw std::runtime_error("cannot lock the data folder " + key_.string() + ": " + std::strerror(err));
    }
    held.fd = fd;
    held.holders = 1;
}

FolderLock::~FolderLock() {
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gHeld.find(key_);
    if (it == gHeld.end() || --it->second.holders > 0) return;
    if (it->second.fd >= 0) ::close(it->second.fd);  // closing the last descriptor drops the lock
    gHeld.erase(it);
}

}  // namespace eng

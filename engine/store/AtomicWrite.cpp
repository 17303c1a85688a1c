// The atomic whole-file write, in a file of its own so that a test build can link a faulty one
// in its place and see the reliability checks catch it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <spdlog/spdlog.h>

#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "engine/store/SaveTrouble.h"
#include "engine/store/StoreObserver.h"

namespace eng::files {

namespace fs = std::filesystem;

namespace {
bool writeAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
void failed(const fs::path& file, const std::string& why) {
    reportSaveTrouble(SaveTrouble::NotSaving, "writing " + file.filename().string() + " failed (" + why +
                                                  "); the old file is kept; progress is not being saved");
}
}  // namespace

bool writeAtomic(const fs::path& file, const std::string& text) {
    // A save written inside a store transaction is part of it: written once the transaction commits.
    if (Prefs* store = Prefs::openTransaction(); store && store->stageFile(file, text)) return true;
    const std::string target = file.string();
    const DurableWrite w{.kind = DurableWrite::Kind::File, .target = target, .text = text};
    noteIntent(w);
    std::error_code ec;
    // A FIFO, a device or a folder in the save's place is never written through or replaced.
    if (const auto status = fs::symlink_status(file, ec); !ec && fs::exists(status) && !fs::is_regular_file(status)) {
        spdlog::error("{} is not a regular file; not written", file.string());
        return false;
    }
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    std::random_device rd;
    const fs::path tmp = temporaryFor(file, rd());
    noteStep(WriteStep::BeforeTemp);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failed(file, std::strerror(errno));
        return false;
    }
    const size_t half = text.size() / 2;
    int err = 0;
    bool ok = writeAll(fd, text.data(), half);
    noteStep(WriteStep::HalfTemp);
    ok = ok && writeAll(fd, text.data() + half, text.size() - half);
    noteStep(WriteStep::BeforeFlush);
    ok = ok && ::fsync(fd) == 0;
    if (!ok) err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        noteStep(WriteStep::BeforeRename);
        ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    }
    if (!ok) {
        if (err == 0) err = errno;
        ::unlink(tmp.c_str());
        failed(file, std::strerror(err));
        return false;
    }
    noteStep(WriteStep::AfterRename);
    // Make the rename itself durable.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    noteCommitted(w);
    return true;
}

}  // namespace eng::files

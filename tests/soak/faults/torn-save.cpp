// A planted fault: saves written in place, with no temporary file and no rename, so a kill in
// the middle leaves half a file. The soak must report it as a torn save.
#include <fcntl.h>
#include <unistd.h>

#include "engine/store/Files.h"
#include "engine/store/StoreObserver.h"

namespace eng::files {

bool writeAtomic(const std::filesystem::path& file, const std::string& text) {
    const std::string target = file.string();
    const DurableWrite w{.kind = DurableWrite::Kind::File, .target = target, .text = text};
    noteIntent(w);
    noteStep(WriteStep::BeforeTemp);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const size_t half = text.size() / 2;
    bool ok = ::write(fd, text.data(), half) == static_cast<ssize_t>(half);
    noteStep(WriteStep::HalfTemp);
    ok = ok && ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
    noteStep(WriteStep::BeforeFlush);
    ok = ::close(fd) == 0 && ok;
    noteStep(WriteStep::BeforeRename);
    noteStep(WriteStep::AfterRename);
    if (ok) noteCommitted(w);
    return ok;
}

}  // namespace eng::files

// The window run by a player without a display: SDL would fall back to drivers that show nothing,
// and the game would play on unseen until killed. It says so in one line and exits 2 instead.
#include <gtest/gtest.h>

#include <string>

#include "common/SimRun.h"

using testing_support::TempDir;

#ifdef SKYSWARM_GAME_BINARY
TEST(WindowNoDisplay, NoDisplayAndTheInvisibleDriversAreRefusedInOneLine) {
    // Leak checks off: the video library keeps what it allocated when it is turned away.
    const std::string bare = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 ";
    for (const char* driver :
         {"", "SDL_VIDEODRIVER=offscreen ", "SDL_VIDEODRIVER=dummy ", "DISPLAY=:none SDL_VIDEODRIVER=offscreen "}) {
        TempDir dir;
        const std::string args = "--frames 5 --no-sound --data-dir " + (dir / "data").string();
        const auto r = testing_support::runProgram(bare + driver + SKYSWARM_GAME_BINARY, args, dir);
        EXPECT_EQ(r.status, 2) << driver << r.err;
        EXPECT_EQ(r.err.rfind("skyswarm: no display", 0), 0u) << driver << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << driver << "one line: " << r.err;
    }
}
#endif

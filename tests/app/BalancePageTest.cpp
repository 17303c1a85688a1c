// scripts/balance writes docs/balance.md from the autopilot's reports: its tables from a fixture of
// saved reports whose figures are worked out by hand in tests/app/balance/expected.md, and the
// shipped page made from the layouts as they are now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/TempDir.h"
#include "engine/store/Files.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(SKYSWARM_SOURCE_CONTENT).parent_path();

int runScript(const std::string& args) {
    const std::string command = "python3 \"" + (kRoot / "scripts/balance").string() + "\" " + args;
    return std::system(command.c_str());
}

// The page without its checksum line, which names the shipped layouts rather than the fixture's.
std::string withoutStamp(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("<!-- made by scripts/balance", 0) != 0) out += line + "\n";
    return out;
}

TEST(BalancePage, SavedReportsMakeTheTablesWorkedOutByHand) {
    testing_support::TempDir dir;
    const std::filesystem::path fixture = kRoot / "tests/app/balance";
    const std::filesystem::path page = dir.path() / "balance.md";
    ASSERT_EQ(runScript("--from \"" + fixture.string() + "\" --index \"" + (fixture / "levels.json").string() + "\" --out \"" +
                        page.string() + "\""),
              0);
    const auto made = eng::files::readText(page);
    const auto expected = eng::files::readText(fixture / "expected.md");
    ASSERT_TRUE(made && expected);
    EXPECT_EQ(withoutStamp(*made), *expected);
}

TEST(BalancePage, TheShippedPageIsMadeFromTheLayoutsAsTheyAre) {
    EXPECT_EQ(runScript("--check"), 0) << "run scripts/balance and commit docs/balance.md";
}

}  // namespace

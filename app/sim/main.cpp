// skyswarm-sim: the headless runner.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/content/Content.h"
#include "engine/store/Files.h"

int main(int argc, char** argv) {
    CLI::App app{"Skyswarm headless runner"};
    std::string contentDir;
    app.add_option("--content", contentDir, "content folder");
    auto* check = app.add_subcommand("check-content", "load and check every content file");
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    eng::Content content(eng::Folders::findContentFolder(contentDir, argv[0]));
    if (check->parsed()) {
        try {
            for (const auto& f : content.allFiles()) content.load(f);
        } catch (const eng::ContentError& e) {
            std::fprintf(stderr, "skyswarm-sim: broken content: %s\n", e.what());
            return 1;
        }
        std::printf("content ok\n");
    }
    return 0;
}

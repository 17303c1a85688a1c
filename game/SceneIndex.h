#pragma once
// Every scene by build index and name, in one table: the scene registry registers from it, the
// game's loaders load by it, and the tests and the runner address scenes through it. A new scene is
// one line here (and in kAll) and one builder; the checks below refuse a second use of an index or
// a name when this file compiles, and SceneManager::add refuses one at registration.
#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/core/SceneManager.h"

namespace SceneIndex {

inline constexpr eng::SceneId kStart{0, "Start"};              // loads "MainMenu"
inline constexpr eng::SceneId kLevel{1, "Level"};              // the missile run
inline constexpr eng::SceneId kBossStage{2, "BaseLevel"};      // every fifth level
inline constexpr eng::SceneId kHomeBase{3, "HomeBase"};        // the player's base
inline constexpr eng::SceneId kAttackLevel{4, "AttackLevel"};  // no builder yet
inline constexpr eng::SceneId kMainMenu{5, "MainMenu"};        // the login screen
inline constexpr eng::SceneId kInitial{6, "Initial"};          // applies the configuration, opens the level
inline constexpr eng::SceneId kSandbox{100, "Sandbox"};        // engine facilities only, for the runner's tests
inline constexpr eng::SceneId kWindowTest{101, "WindowTest"};  // what the window draws, without the game

inline constexpr eng::SceneId kAll[] = {kStart,    kLevel,   kBossStage, kHomeBase,  kAttackLevel,
                                        kMainMenu, kInitial, kSandbox,   kWindowTest};

constexpr bool allDistinct() {
    for (size_t i = 0; i < std::size(kAll); ++i)
        for (size_t j = i + 1; j < std::size(kAll); ++j)
            if (kAll[i].index == kAll[j].index || std::string_view(kAll[i].name) == kAll[j].name) return false;
    return true;
}
static_assert(allDistinct(), "two scenes share a build index or a name");

}  // namespace SceneIndex

/*
 * Polls the back key each frame and sends a press either to the platform's exit dialog or to the
 * in-game one. showExit marks the in-game dialog as open, and both of its buttons end in close,
 * which clears the mark.
 */
#include "game/combat/GameExitManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/services/bridge/Platform.h"
#include "game/services/bridge/ToolManager.h"

GameExitManager::GameExitManager() {
    ENG_OP(operations(), OnSureBtnClick);
    ENG_OP(operations(), OnCancleBtnClick);
}

void GameExitManager::update() {
    if (!engine().module<eng::Input>().backKeyDown()) return;
    spdlog::info("按返回键 - 退出游戏");
    // This path returns before showExit is touched, so every press reaches the platform.
    if (Platform::IsSupportExit()) {
        spdlog::info("按返回键 - 原生退出游戏");
        Platform::OpenExitGame();
        return;
    }
    spdlog::info("按返回键 - 游戏内退出");
    if (showExit) return;
    showExit = true;
    if (ExitGo) ExitGo->setActive(true);
}

void GameExitManager::OnSureBtnClick() {
    if (ToolManager* tools = ToolManager::inst()) tools->ApplicationExit();
    spdlog::info("OnSureBtnClick");
    close();
}

void GameExitManager::OnCancleBtnClick() {
    spdlog::info("OnCancleBtnClick");
    close();
}

// Hiding the dialog and clearing the flag belong together: with the flag left set, the next back
// key would show nothing.
void GameExitManager::close() {
    if (ExitGo) ExitGo->setActive(false);
    showExit = false;
}

bool GameExitManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, showExit);
    return true;
}

/*
 * Forwards level events to MyGameTj::Record under the reporter name GameTJ; only Level_Enter
 * carries the level number, so results must be matched by order.
 */
#include "game/services/analytics/GameTJ.h"

#include <nlohmann/json.hpp>

#include "game/services/analytics/MyGameTj.h"

void GameTJ::Level_Enter(int level) { MyGameTj::Record("GameTJ", "Level_Enter", {{"level", level}}); }
void GameTJ::Level_Succ() { MyGameTj::Record("GameTJ", "Level_Succ", nlohmann::ordered_json::object()); }
void GameTJ::Level_Fail() { MyGameTj::Record("GameTJ", "Level_Fail", nlohmann::ordered_json::object()); }

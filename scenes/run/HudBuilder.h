#pragma once
// The HUD both level scenes share, placed from run/hud.json (scenes/run/HudLayout.h):
//   buildTopHud       the menu (a full-screen tap to play with its outlined, pulsing "点击开始"
//                     and the five-step level strip, each dot numbered with its level, the fifth the
//                     boss), the gameplay panel, and the common panel with the level label and the
//                     cash beside its coin
//   buildResultShells the win panel with its continue, the zero-star fail panel with its title and
//                     reason, and the plane-lost panel with its reason; ResultsBuilder fills them
//
//     const HudLayout hud = HudLayout::load(content);
//     levelprogress* strip = scenes::buildTopHud(engine, canvas, UI, hud, true);
//     scenes::buildResultShells(engine, canvas, UI, hud);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class IngameUI;
class levelprogress;

namespace scenes {

class HudLayout;

levelprogress* buildTopHud(eng::Engine& e, eng::SceneObject* canvas, IngameUI* UI, const HudLayout& hud, bool gameplayShown);
void buildResultShells(eng::Engine& e, eng::SceneObject* canvas, IngameUI* UI, const HudLayout& hud);
// A small picture on a button or beside an amount (the video mark, a coin), at the layout's icon place.
eng::SceneObject* buttonIcon(eng::Engine& e, eng::SceneObject* holder, const HudLayout& hud, const char* sprite);

}  // namespace scenes

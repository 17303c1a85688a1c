#pragma once
// Where the level scenes' HUD puts its pieces: one place a piece, read from run/hud.json and checked
// when it is loaded (docs/content-hud.md). A place is the piece's position in canvas units from the
// centre of what holds it, its size, and optionally its font size and the step between repeated
// pieces (the stars, the level strip's dots). Every place below must be in the file and the file
// may hold no other, so a misspelt name fails the load instead of leaving a piece at the centre.
//
//     const HudLayout hud = HudLayout::load(content);
//     place(rect, hud[HudPiece::cashText]);
#include <array>
#include <cstddef>

#include "engine/core/Math.h"

#include <string>

namespace eng {
class Content;
class Engine;
class RectTransform;
class SceneObject;
class Text;
}  // namespace eng

namespace scenes {

constexpr const char* kHudFile = "run/hud.json";

// Each name is the scene object the place is for.
// clang-format off
#define SKYSWARM_HUD_PIECES(X) \
    X(LevelText) X(cashText) X(cashIcon) X(levelParent) X(StartPrompt) X(RocketCount) \
    X(RocketCountIcon) X(RocketNoText) X(EvolutionBar) X(reduceLevelAnim) X(RocketUpgradeText) \
    X(planehealthFiller) X(minusHealthText) X(brickUINoText) X(BaseBoostObj) X(baseIndicator) \
    X(powerTarget) X(winTitle) X(starPlace) X(rewardWinUIText) X(brickTextObj) \
    X(winLootSlider) X(moneymeter) X(brickmeter) X(nextPrompt) X(RewardLoader) X(failTitle) \
    X(failReason) X(failpaneltext) X(ReviveRV) X(RvSkipButton) X(ReplayLevel) X(buttonIcon) \
    X(countdownText) X(TutorialObj) X(DoubleGunButton) X(IapManager) X(bossBar) \
    X(killcountText) X(killcountCanvasText) X(card) X(BossImg) X(bossNameText) X(RVSkinButton) \
    X(bossVideoIcon) X(bossNormalButton) X(bossImg) X(bossEnemiesPanel) X(bossEnemiesText) \
    X(bossStarsText) X(bossCrosshair) X(bossPlaneHealth) X(bossPlaneHealthLabel)
// clang-format on

enum class HudPiece {
#define SKYSWARM_HUD_ENUM(name) name,
    SKYSWARM_HUD_PIECES(SKYSWARM_HUD_ENUM)
#undef SKYSWARM_HUD_ENUM
};

inline constexpr const char* kHudPieceNames[] = {
#define SKYSWARM_HUD_NAME(name) #name,
    SKYSWARM_HUD_PIECES(SKYSWARM_HUD_NAME)
#undef SKYSWARM_HUD_NAME
};
inline constexpr size_t kHudPieces = std::size(kHudPieceNames);

struct HudPlace {
    eng::Vec2 at{0, 0};
    eng::Vec2 size{0, 0};
    float fontSize = 0;  // 0: the piece keeps its own
    eng::Vec2 step{0, 0};

    eng::Vec2 nth(int i) const { return at + step * static_cast<float>(i); }
};

class HudLayout {
public:
    // Throws ContentError with the file and JSON path: a missing or unknown place, a position off
    // the canvas, a size that is not positive, a font size that cannot be read.
    static HudLayout load(eng::Content& content);

    const HudPlace& operator[](HudPiece piece) const { return places_[static_cast<size_t>(piece)]; }

private:
    std::array<HudPlace, kHudPieces> places_{};
};

// Puts a rect at the place (its i-th step for a repeated piece); a text also takes the font size.
void place(eng::RectTransform& rect, const HudPlace& at, int i = 0);
void place(eng::Text& text, const HudPlace& at);
// A new HUD object at its place (the i-th step of a repeated piece), and a new outlined text there.
eng::SceneObject* placedObject(eng::Engine& e, eng::SceneObject* parent, const std::string& name, const HudPlace& at, int i = 0);
eng::Text* placedText(eng::Engine& e, eng::SceneObject* parent, const std::string& name, const HudPlace& at,
                      std::string text = {});

}  // namespace scenes

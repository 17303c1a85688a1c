#pragma once
// What the autopilot sees: the presentation state the window would draw this frame, cut down to the
// few things a player reacts to. Nothing here reads a game component.
//
//   gates     each gate's operand label ("+3", "X1.5", "/2", "-10") paired with the stat word drawn
//             under it, placed on screen through the live camera; a gate whose label is not drawn is
//             not seen
//   swarm     where the player's own craft (missiles and plane) is drawn, and how many models it is;
//             the missile count of the HUD and the level over the swarm, when they are shown
//   hazards   the drawn obstacles, blockers, enemy rockets and drones on the track
//   targets   the drawn enemies, buildings and thrown objects the turret can shoot; `foes` when
//             enemies or buildings are among them (the boss stage)
//   buttons   the active, interactable buttons of the screen canvases, with their rectangles and
//             the words drawn on them
//   marks     the drawn signs a player reads off a screen: the armory's dots, a card's video mark
//             and its "equipped" badge, the shop's and the daily rewards' dots, with their rectangles
//
// Screen points are pixels from the lower-left corner, y up, as the input takes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Rect.h"

namespace eng {
class Button;
class Engine;
class Image;
class Renderer;
class Text;
class TextLabel;
}  // namespace eng

namespace autopilot {

enum class GateOp { Add, Sub, Multiply, Divide };
enum class GateStat { Levels, Count, FireRate, FireRange };
enum class HazardKind { Spike, Boulder, Blocker, Rocket, Drone };

struct SeenGate {
    eng::Vec2 screen{0, 0};
    float depth = 0;  // along the camera's view
    GateOp op = GateOp::Add;
    float value = 0;
    GateStat stat = GateStat::Count;
};

struct SeenHazard {
    eng::Vec2 screen{0, 0};
    float depth = 0;
    HazardKind kind = HazardKind::Spike;
};

struct SeenButton {
    std::string name;  // how the player tells one button from another: its look, named by its object
    eng::Rect rect;
    std::string words;  // the texts drawn on it (a price, a label), one after another
};

struct ScreenView {
    eng::Vec2 size{0, 0};
    std::vector<SeenGate> gates;
    std::optional<eng::Vec2> swarm;
    float swarmDepth = 0;
    int craftModels = 0;
    std::optional<int> shownCount, shownLevel;
    std::vector<SeenHazard> hazards;
    std::vector<eng::Vec2> targets;
    std::vector<uintptr_t> targetIds;  // which drawn thing each target is, as the eye follows it
    bool foes = false;
    std::vector<SeenButton> buttons;
    std::vector<SeenButton> marks;

    const SeenButton* button(std::string_view name) const;
    bool marked(std::string_view name) const;
    // Whether a mark of that name is drawn inside the rectangle.
    bool markedIn(std::string_view name, const eng::Rect& rect) const;
    // A point of the button that no smaller shown button covers, where a tap reaches it.
    eng::Vec2 tapPoint(const SeenButton& button) const;
};

// Reads an operand label as the gate draws it; false for any other text.
bool parseOperand(std::string_view text, GateOp& op, float& value);
// Reads a stat word; false for any other text.
bool parseStat(std::string_view text, GateStat& stat);

// Remembers what in the scene may be drawn (labels, marked models, HUD texts, buttons), so that a
// look costs what is on screen rather than a walk over every object. What it remembers is gathered
// again on a scene load, and when the scene's components changed, at most every half second, as a
// player takes in a changed screen.
class Eyes {
public:
    ScreenView look(eng::Engine& engine);

private:
    void gather(eng::Engine& engine);

    struct Marked {
        eng::Ref<eng::Renderer> renderer;
        bool craft = false, target = false, foe = false, hazard = false;
        HazardKind kind = HazardKind::Spike;
    };
    std::vector<eng::Ref<eng::TextLabel>> labels_;
    std::vector<Marked> models_;
    std::vector<eng::Ref<eng::Text>> countTexts_, levelTexts_;
    std::vector<eng::Ref<eng::Button>> buttons_;
    std::vector<eng::Ref<eng::Image>> marks_;
    uint64_t version_ = 0;
    int sceneLoads_ = -1;
    int64_t gatheredAt_ = 0;
};

// One look with fresh eyes.
ScreenView look(eng::Engine& engine);

}  // namespace autopilot

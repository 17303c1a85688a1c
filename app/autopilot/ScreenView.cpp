/*
 * Turns the running scene into a ScreenView, the things a player could read off the screen in the
 * current frame. Eyes works in two stages: gather walks the scene's components and keeps
 * references to the kinds that matter, then look checks those references again and reads their
 * present position, text and visibility. The walk is repeated only when the scene has changed. The
 * parse functions turn gate labels into an operation, a number and a stat, and Autopilot queries
 * the finished view by button and mark name and asks tapPoint where to press.
 */
#include "app/autopilot/ScreenView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/present/WorldLabels.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawnCheck.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace autopilot {

namespace {

// The words the gates write under their operand, in the game's own language.
struct StatWord {
    // Compared with a label's whole text, so a label with anything added to the word is no stat
    // word.
    std::string_view word;
    GateStat stat;
};
// The damage word maps to Levels, which gateWorth weighs against the level shown.
constexpr StatWord kStatWords[] = {
    {"伤害", GateStat::Levels}, {"导弹", GateStat::Count}, {"射速", GateStat::FireRate}, {"射击范围", GateStat::FireRange}};

// How things look to the player: models under these marks.
constexpr std::string_view kCraftMark = "Player";
constexpr float kReadableFade = 0.5f;
// A visible model under one of these sets foes, which makes act aim instead of steer once no gates
// are in view.
constexpr std::string_view kFoeMarks[] = {"enemy", "Buildings", "zoom"};
// Makes a model a target without setting foes, so a spike met on the run does not by itself start
// the aiming.
constexpr std::string_view kThrownMark = "obs";  // a spike on the track, a thrown object at the boss
struct HazardMark {
    std::string_view mark;
    HazardKind kind;
};
// Order matters: gather takes the first entry that matches, so a model carrying both "obs" and
// "addons" counts as a Spike.
constexpr HazardMark kHazardMarks[] = {{"obs", HazardKind::Spike},
                                       {"bigobs", HazardKind::Boulder},
                                       {"addons", HazardKind::Blocker},
                                       {"Rocket", HazardKind::Rocket},
                                       {"Drones", HazardKind::Drone}};
// The craft's place on screen is the mean of the first few of its models.
constexpr int kCraftSample = 24;
// Frames between two gatherings while the scene keeps changing.
constexpr int64_t kGatherEvery = 30;
// A stat word belongs to the operand drawn nearest to it, within this share of the screen height.
constexpr float kPairDistance = 0.12f;
// The HUD's missile count and the level drawn over the swarm, by the places they are drawn in.
constexpr std::string_view kCountText = "RocketNoText";
// The signs it reads off the menu and the armory (scenes/run/ArmoryBuilder.cpp).
constexpr std::string_view kMarks[] = {"upgradeIndicator", "newItemIndicator", "RvObj",    "SelectedObj",
                                       "duigouImg",        "buyIndi",          "dailyIndi"};
constexpr std::string_view kLevelText = "LevelNoText";
// Marks sit on the model's object or on one of its few parents.
constexpr int kMarkDepth = 4;

// The object itself uses up the first of the kMarkDepth steps, so at most three parents are tried.
bool markedAs(const eng::SceneObject& o, std::string_view mark) {
    const eng::SceneObject* at = &o;
    for (int i = 0; at && i < kMarkDepth; ++i, at = at->parentObject())
        if (at->compareTag(mark)) return true;
    return false;
}

// A depth of zero or less is at or behind the camera, where x and y may still fall inside the
// screen, so z is tested too.
bool onScreen(const eng::Vec3& p, const eng::Vec2& size) {
    return p.z > 0 && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
}

// The whole text must be one integer that fits an int: "12" gives 12, while "x12", "12/20" and an
// empty text give nothing.
std::optional<int> shownNumber(const eng::Text& text) {
    int v = 0;
    const std::string& s = text.text();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Holds a view of the label's text rather than a copy, so it is meant to live only within the look
// that builds it.
struct Label {
    eng::Vec3 screen;
    std::string_view text;
};

}  // namespace

// Reads a sign followed by a plain decimal: "X2" gives Multiply and 2, "+1.5" gives Add and 1.5.
// On failure value is untouched, but op may already have been set, so callers use op only when
// this returns true.
bool parseOperand(std::string_view text, GateOp& op, float& value) {
    if (text.size() < 2) return false;
    switch (text[0]) {
        case '+': op = GateOp::Add; break;
        case '-': op = GateOp::Sub; break;
        case 'X': op = GateOp::Multiply; break;
        case '/': op = GateOp::Divide; break;
        default: return false;
    }
    const std::string_view number = text.substr(1);
    // from_chars alone would also take a minus sign, an exponent, "inf" and "nan"; this keeps
    // "+-5" and "X1e3" out. The length check above guarantees that number[0] exists.
    if (number.find_first_not_of("0123456789.") != std::string_view::npos || number[0] == '.') return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // Text like "1.2.3" passes the character filter but parsing stops at the second dot, so the
    // end check is what rejects it.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(v)) return false;
    value = static_cast<float>(v);
    return true;
}

bool parseStat(std::string_view text, GateStat& stat) {
    for (const StatWord& w : kStatWords)
        if (text == w.word) {
            stat = w.stat;
            return true;
        }
    return false;
}

bool ScreenView::marked(std::string_view name) const {
    for (const SeenButton& m : marks)
        if (m.name == name) return true;
    return false;
}

// Ties a mark to a card by the mark's centre, so one that merely overlaps the card's edge does not
// count.
bool ScreenView::markedIn(std::string_view name, const eng::Rect& rect) const {
    for (const SeenButton& m : marks)
        if (m.name == name && rect.contains(m.rect.center())) return true;
    return false;
}

// Returns the first button of that name, or null. The pointer leads into this view's own list, so
// it must not outlive the view.
const SeenButton* ScreenView::button(std::string_view name) const {
    for (const SeenButton& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

// Finds a spot on the button that no smaller button covers, so the tap does not land on a button
// drawn within a larger one. For a button at x 100 and 200 wide, the middle row tries x 200, 150,
// 250, 120 and 280. If all the spots are covered, the centre is returned anyway.
eng::Vec2 ScreenView::tapPoint(const SeenButton& b) const {
    const float area = b.rect.width * b.rect.height;
    // The centre first, then points further out, row by row.
    constexpr float kSpots[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    for (float fy : kSpots)
        for (float fx : kSpots) {
            const eng::Vec2 p{b.rect.x + b.rect.width * fx, b.rect.y + b.rect.height * fy};
            bool covered = false;
            // Only a strictly smaller button covers: a large panel's button does not block the
            // small ones on it, and two of equal area do not block each other.
            for (const SeenButton& other : buttons)
                if (&other != &b && other.rect.width * other.rect.height < area && other.rect.contains(p)) covered = true;
            if (!covered) return p;
        }
    return b.rect.center();
}

// Rebuilds the lists from nothing. Names and tags are read here only, so an object renamed or
// retagged later keeps its old role until the next gathering, while text, position and visibility
// are read afresh by look.
void Eyes::gather(eng::Engine& engine) {
    labels_.clear();
    models_.clear();
    countTexts_.clear();
    levelTexts_.clear();
    buttons_.clear();
    marks_.clear();
    for (const auto& object : engine.objects()) {
        for (const auto& c : object->components()) {
            // By name: two libraries may each hold their own copy of a type's name.
            const std::string_view type = c->typeName();
            if (type == eng::TextLabel::kTypeName) {
                labels_.emplace_back(static_cast<eng::TextLabel*>(c.get()));
            } else if (type == eng::Button::kTypeName) {
                buttons_.emplace_back(static_cast<eng::Button*>(c.get()));
            } else if (type == eng::Image::kTypeName) {
                if (std::find(std::begin(kMarks), std::end(kMarks), object->name()) != std::end(kMarks))
                    marks_.emplace_back(static_cast<eng::Image*>(c.get()));
            } else if (type == eng::Text::kTypeName) {
                if (object->name() == kCountText) countTexts_.emplace_back(static_cast<eng::Text*>(c.get()));
                if (object->name() == kLevelText) levelTexts_.emplace_back(static_cast<eng::Text*>(c.get()));
            } else if (type == eng::Renderer::kTypeName) {
                Marked m;
                m.renderer = static_cast<eng::Renderer*>(c.get());
                m.craft = markedAs(*object, kCraftMark);
                for (std::string_view mark : kFoeMarks) m.foe = m.foe || markedAs(*object, mark);
                m.target = m.foe || markedAs(*object, kThrownMark);
                for (const HazardMark& h : kHazardMarks)
                    if (!m.hazard && markedAs(*object, h.mark)) {
                        m.hazard = true;
                        m.kind = h.kind;
                    }
                if (m.craft || m.target || m.hazard) models_.push_back(m);
            }
        }
    }
    // These three stamps are what look compares to decide whether the lists are still good.
    version_ = engine.componentSetVersion();
    sceneLoads_ = engine.scenes().loadCount();
    gatheredAt_ = engine.time().frameCount;
}

ScreenView Eyes::look(eng::Engine& engine) {
    const int64_t frame = engine.time().frameCount;
    // A new scene is gathered at once, other changes at most every kGatherEvery frames. After a
    // gathering at frame 100, a component added at 110 goes unnoticed until a look at frame 130 or
    // later.
    if (sceneLoads_ != engine.scenes().loadCount() ||
        (version_ != engine.componentSetVersion() && frame - gatheredAt_ >= kGatherEvery))
        gather(engine);

    ScreenView view;
    // A screen without a camera (the login screen) still has its size, for its buttons.
    const eng::CameraRig& rig = engine.module<eng::CameraRig>();
    view.size = {static_cast<float>(rig.screenWidth()), static_cast<float>(rig.screenHeight())};
    const eng::Camera* camera = eng::Camera::main(engine);
    if (camera) {
        std::vector<Label> operands, stats;
        for (const auto& ref : labels_) {
            const eng::TextLabel* label = ref.get();
            if (!label || !label->isActiveAndEnabled() || label->text().empty()) continue;
            GateOp op;
            float value;
            GateStat stat;
            const bool operand = parseOperand(label->text(), op, value);
            if (!operand && !parseStat(label->text(), stat)) continue;
            const eng::Vec3 p = camera->worldToScreenPoint(label->transform().position());
            if (!onScreen(p, view.size)) continue;
            // Words faded past reading are not read.
            if (eng::labelFade(*label, p.z) < kReadableFade) continue;
            (operand ? operands : stats).push_back({p, label->text()});
        }
        // An operand without its stat word is a damage number or a pop-up, not a gate.
        const float reach = kPairDistance * view.size.y;
        // Each operand takes the nearest stat word within reach, 0.12 of the height, or about 230
        // pixels on a screen 1920 high. A word is not used up, so two operands may share one.
        for (const Label& o : operands) {
            const Label* best = nullptr;
            float bestDistance = std::numeric_limits<float>::max();
            for (const Label& s : stats) {
                const float d = glm::length(eng::Vec2{s.screen.x - o.screen.x, s.screen.y - o.screen.y});
                if (d <= reach && d < bestDistance) {
                    best = &s;
                    bestDistance = d;
                }
            }
            if (!best) continue;
            SeenGate g;
            g.screen = {o.screen.x, o.screen.y};
            g.depth = o.screen.z;
            // The first pass parsed into scratch variables to sort the labels; the same text is
            // parsed again here to fill the gate.
            parseOperand(o.text, g.op, g.value);
            parseStat(best->text, g.stat);
            view.gates.push_back(g);
        }

        eng::Vec3 craftSum{0, 0, 0};
        int sampled = 0, tried = 0;
        // Craft models are counted and averaged into the swarm's place; the others become targets,
        // hazards or both. A model marked as craft is never either, since its branch ends the pass
        // first.
        for (const Marked& m : models_) {
            const eng::Renderer* r = m.renderer.get();
            if (!r || !r->isVisible()) continue;
            if (m.craft) {
                ++view.craftModels;
                // Counted before the screen test, so craft off the screen use up the sample too.
                // With 40 visible craft and 20 of the first 24 on screen, craftModels is 40 and
                // the mean is over 20.
                if (tried++ >= kCraftSample) continue;
            }
            const eng::Vec3 p = camera->worldToScreenPoint(r->transform().position());
            if (!onScreen(p, view.size)) continue;
            if (m.craft) {
                craftSum += p;
                ++sampled;
                continue;
            }
            if (m.target) {
                view.targets.push_back({p.x, p.y});
                // Pushed together with the position so both lists share an index. The renderer's
                // address identifies the target from one look to the next, which lets aim count
                // the bursts fired at it.
                view.targetIds.push_back(reinterpret_cast<uintptr_t>(r));
            }
            view.foes = view.foes || m.foe;
            if (m.hazard) view.hazards.push_back({{p.x, p.y}, p.z, m.kind});
        }
        // With no sampled craft on screen, swarm stays empty and steer does nothing; the check
        // also avoids dividing by zero.
        if (sampled > 0) {
            const eng::Vec3 mean = craftSum / static_cast<float>(sampled);
            view.swarm = eng::Vec2{mean.x, mean.y};
            view.swarmDepth = mean.z;
        }
    }

    // The last active text decides. If it is not a plain number the count is left empty, and
    // gateWorth falls back on the craft models drawn.
    for (const auto& ref : countTexts_)
        if (const eng::Text* t = ref.get(); t && t->isActiveAndEnabled()) view.shownCount = shownNumber(*t);
    // Works like the count; when empty, gateWorth assumes a level.
    for (const auto& ref : levelTexts_)
        if (const eng::Text* t = ref.get(); t && t->isActiveAndEnabled()) view.shownLevel = shownNumber(*t);

    for (const auto& ref : buttons_) {
        const eng::Button* button = ref.get();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        const eng::RectTransform* rect = button->object().getComponent<eng::RectTransform>();
        if (!rect) continue;
        const eng::Canvas* canvas = rect->canvas();
        if (!canvas || !canvas->onScreen() || !canvas->isActiveAndEnabled()) continue;
        if (!eng::drawsSomething(button->object())) continue;  // a player cannot find it
        // Texts are joined by spaces in the order found, so "250" and "Buy" become "250 Buy".
        // shopWants reads a price from the front of this string.
        std::string words;
        for (const eng::Text* t : button->object().getComponentsInChildren<eng::Text>(false))
            if (t->isActiveAndEnabled() && !t->text().empty()) words += (words.empty() ? "" : " ") + t->text();
        view.buttons.push_back({button->object().name(), rect->screenRect(), std::move(words)});
    }
    for (const auto& ref : marks_) {
        const eng::Image* image = ref.get();
        if (!image || !image->isActiveAndEnabled()) continue;
        const eng::RectTransform* rect = image->object().getComponent<eng::RectTransform>();
        if (!rect) continue;
        const eng::Canvas* canvas = rect->canvas();
        if (!canvas || !canvas->onScreen() || !canvas->isActiveAndEnabled()) continue;
        if (!eng::drawsSomething(image->object())) continue;
        // Marks reuse SeenButton with the words left empty; only name and rectangle are queried.
        view.marks.push_back({image->object().name(), rect->screenRect(), {}});
    }
    return view;
}

// Uses a new Eyes for each call, so nothing gathered is reused. Repeated looks should keep one
// Eyes, as Autopilot does.
ScreenView look(eng::Engine& engine) {
    Eyes eyes;
    return eyes.look(engine);
}

}  // namespace autopilot

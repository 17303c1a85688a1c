#include "app/autopilot/ScreenView.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace autopilot {

namespace {

// The words the gates write under their operand, in the game's own language.
struct StatWord {
    std::string_view word;
    GateStat stat;
};
constexpr StatWord kStatWords[] = {
    {"伤害", GateStat::Levels}, {"导弹", GateStat::Count}, {"射速", GateStat::FireRate}, {"射击范围", GateStat::FireRange}};

// How the player's own craft and the turret's targets look: models under these marks.
constexpr std::string_view kCraftMark = "Player";
constexpr std::string_view kTargetMarks[] = {"enemy", "Buildings", "obs"};
// A stat word belongs to the operand drawn nearest to it, within this share of the screen height.
constexpr float kPairDistance = 0.12f;
// The HUD's missile count and the level drawn over the swarm, by the places they are drawn in.
constexpr std::string_view kCountText = "RocketNoText";
constexpr std::string_view kLevelText = "LevelNoText";
// Marks sit on the model's object or on one of its few parents.
constexpr int kMarkDepth = 4;

bool markedAs(const eng::SceneObject& o, std::string_view mark) {
    const eng::SceneObject* at = &o;
    for (int i = 0; at && i < kMarkDepth; ++i, at = at->parentObject())
        if (at->compareTag(mark)) return true;
    return false;
}

bool onScreen(const eng::Vec3& p, const eng::Vec2& size) {
    return p.z > 0 && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
}

std::optional<int> shownNumber(const eng::Text& text) {
    int v = 0;
    const std::string& s = text.text();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

struct Label {
    eng::Vec3 screen;
    std::string_view text;
};

}  // namespace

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
    if (number.find_first_not_of("0123456789.") != std::string_view::npos || number[0] == '.') return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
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

const SeenButton* ScreenView::button(std::string_view name) const {
    for (const SeenButton& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

eng::Vec2 ScreenView::tapPoint(const SeenButton& b) const {
    const float area = b.rect.width * b.rect.height;
    // The centre first, then points further out, row by row.
    constexpr float kSpots[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    for (float fy : kSpots)
        for (float fx : kSpots) {
            const eng::Vec2 p{b.rect.x + b.rect.width * fx, b.rect.y + b.rect.height * fy};
            bool covered = false;
            for (const SeenButton& other : buttons)
                if (&other != &b && other.rect.width * other.rect.height < area && other.rect.contains(p)) covered = true;
            if (!covered) return p;
        }
    return b.rect.center();
}

ScreenView look(eng::Engine& engine) {
    ScreenView view;
    const eng::Camera* camera = eng::Camera::main(engine);
    if (camera) {
        view.size = camera->screenSize();

        std::vector<Label> operands, stats;
        for (const eng::TextLabel* label : engine.findComponents<eng::TextLabel>()) {
            if (!label->isActiveAndEnabled() || label->text().empty()) continue;
            const eng::Vec3 p = camera->worldToScreenPoint(label->transform().position());
            if (!onScreen(p, view.size)) continue;
            GateOp op;
            float value;
            GateStat stat;
            if (parseOperand(label->text(), op, value)) operands.push_back({p, label->text()});
            else if (parseStat(label->text(), stat)) stats.push_back({p, label->text()});
        }
        // An operand without its stat word is a damage number or a pop-up, not a gate.
        const float reach = kPairDistance * view.size.y;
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
            parseOperand(o.text, g.op, g.value);
            parseStat(best->text, g.stat);
            view.gates.push_back(g);
        }

        eng::Vec3 craftSum{0, 0, 0};
        for (const eng::Renderer* r : engine.findComponents<eng::Renderer>()) {
            if (!r->isVisible()) continue;
            const eng::SceneObject& o = r->object();
            const bool craft = markedAs(o, kCraftMark);
            bool target = false;
            if (!craft)
                for (std::string_view mark : kTargetMarks) target = target || markedAs(o, mark);
            if (!craft && !target) continue;
            const eng::Vec3 p = camera->worldToScreenPoint(o.transform().position());
            if (!onScreen(p, view.size)) continue;
            if (craft) {
                craftSum += p;
                ++view.craftModels;
            } else {
                view.targets.push_back({p.x, p.y});
            }
        }
        if (view.craftModels > 0) {
            const eng::Vec3 mean = craftSum / static_cast<float>(view.craftModels);
            view.swarm = eng::Vec2{mean.x, mean.y};
            view.swarmDepth = mean.z;
        }
    }

    for (const eng::Text* text : engine.findComponents<eng::Text>()) {
        if (!text->isActiveAndEnabled()) continue;
        const std::string& name = text->object().name();
        if (name == kCountText) view.shownCount = shownNumber(*text);
        else if (name == kLevelText) view.shownLevel = shownNumber(*text);
    }

    for (const eng::Button* button : engine.findComponents<eng::Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable) continue;
        const eng::RectTransform* rect = button->object().getComponent<eng::RectTransform>();
        if (!rect) continue;
        const eng::Canvas* canvas = rect->canvas();
        if (!canvas || !canvas->onScreen() || !canvas->isActiveAndEnabled()) continue;
        view.buttons.push_back({button->object().name(), rect->screenRect()});
    }
    return view;
}

}  // namespace autopilot

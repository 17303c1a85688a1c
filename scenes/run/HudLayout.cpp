/*
 * Reads the HUD's places from run/hud.json into an array indexed by HudPiece, then applies them to
 * rects and texts. load refuses unknown names first and then reads every known piece with its
 * limits checked, so the place functions can use the values without testing them again.
 * placedObject and placedText build on place to create a new object already in position.
 */
#include "scenes/run/HudLayout.h"

#include <cmath>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

namespace {

// The canvas is 1080 by 1920 units; a piece may sit a little past its edge, not far off it.
constexpr float kReach = 1400;
constexpr float kLargest = 2400;
// The error message in load spells these two limits out as text, so it has to change with them.
constexpr float kLeastFont = 8, kLargestFont = 400;

// Exactly two numbers are accepted; the size is tested before either element is read.
eng::Vec2 pair(const eng::ContentNode& n) {
    if (!n.json().is_array() || n.size() != 2) n.fail("expected [x, y]");
    return {n[0].asFloat(), n[1].asFloat()};
}

eng::Vec2 within(const eng::ContentNode& n, float lo, float hi, const char* what) {
    const eng::Vec2 v = pair(n);
    // The finite test is needed beside the range test, because NaN compares false with both limits
    // and would slip through. The limits themselves are allowed.
    for (float c : {v.x, v.y})
        if (!std::isfinite(c) || c < lo || c > hi)
            n.fail(std::string(what) + " must lie within " + std::to_string(static_cast<int>(lo)) + " to " +
                   std::to_string(static_cast<int>(hi)));
    return v;
}

}  // namespace

HudLayout HudLayout::load(eng::Content& content) {
    const eng::ContentNode n = content.load(kHudFile)["places"];
    HudLayout layout;
    // Unknown names are refused before any place is read, so a misspelt piece is reported under
    // the name written in the file.
    for (const std::string& key : n.keys()) {
        bool known = false;
        for (const char* name : kHudPieceNames) known = known || key == name;
        if (!known) n[key].fail("is no piece of the HUD");
    }
    for (size_t i = 0; i < kHudPieces; ++i) {
        const eng::ContentNode p = n[kHudPieceNames[i]];
        // The index i doubles as the HudPiece value, since the enum and the name table are
        // generated from the same list in the same order.
        HudPlace& place = layout.places_[i];
        place.at = within(p["at"], -kReach, kReach, "a position");
        place.size = within(p["size"], 1, kLargest, "a size");
        if (p.has("fontSize")) {
            place.fontSize = p["fontSize"].asFloat();
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(place.fontSize >= kLeastFont && place.fontSize <= kLargestFont)) p["fontSize"].fail("must lie within 8 to 400");
        }
        // Without a step the value stays zero, and the repeats of a piece would all land on the
        // same spot.
        if (p.has("step")) place.step = within(p["step"], -kReach, kReach, "a step");
    }
    return layout;
}

void place(eng::RectTransform& rect, const HudPlace& at, int i) {
    rect.anchoredPosition = at.nth(i);
    rect.sizeDelta = at.size;
}

void place(eng::Text& text, const HudPlace& at) {
    // A text whose object has no RectTransform still takes the font size.
    if (auto* rect = text.object().getComponent<eng::RectTransform>()) place(*rect, at);
    if (at.fontSize > 0) text.fontSize = at.fontSize;
}

eng::SceneObject* placedObject(eng::Engine& e, eng::SceneObject* parent, const std::string& name, const HudPlace& at, int i) {
    eng::SceneObject* o = e.createObject(name, parent);
    place(*o->addComponent<eng::RectTransform>(), at, i);
    return o;
}

eng::Text* placedText(eng::Engine& e, eng::SceneObject* parent, const std::string& name, const HudPlace& at, std::string text) {
    auto* t = placedObject(e, parent, name, at)->addComponent<eng::Text>();
    // placedObject has already set the rect; this second call is what brings in the font size, and
    // it writes the same position again.
    place(*t, at);
    t->outline = true;
    if (!text.empty()) t->setText(std::move(text));
    return t;
}

}  // namespace scenes

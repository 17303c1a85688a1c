/*
 * Decides which world-space text labels are drawn this frame, where and how strongly.
 * WorldLabelPass places each active label through the main camera, fades it by depth and drops
 * those under the HUD, whose visible rects HudCover gathers from the UI. The rest are sorted far
 * to near, and labels hidden by nearer ones are removed. The list is built on the first request in
 * a frame and reused until the next; while recording is on, changes to it are recorded.
 */
#include "engine/present/WorldLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/present/Recorder.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Utf8.h"

namespace eng {

namespace {

constexpr float kLineHeight = 1.25f;  // a text's line, of its font size
constexpr float kCjkWidth = 1.0f;     // of the font size
constexpr float kLatinWidth = 0.56f;
constexpr float kSeenAlpha = 0.05f;  // an image fainter than this hides nothing
constexpr float kUnseenLabel = 0.003f;
constexpr float kSameDepth = 1.0f;  // world units: nearer than this, labels do not cover each other

// An estimate in font sizes, without font metrics: "Ab" counts 0.56 twice, so 1.12.
float textWidthInSizes(std::string_view text) {
    float w = 0;
    for (char32_t c : utf8::decode(text)) w += c >= 0x2E80 ? kCjkWidth : kLatinWidth;
    return w;
}

// The nearest Canvas counts, starting with the object itself; without one the scale is 1.
float scaleOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const auto* c = p->getComponent<Canvas>()) return c->scaleFactor();
    return 1;
}

// Where a text's glyphs sit in its rect, by its alignment.
Rect textExtent(const Text& text, const Rect& r) {
    // fontSize is not used for auto-sized text; the whole rect stands for it.
    if (text.autoSize) return r;
    const float size = text.fontSize * scaleOf(text.object());
    const float w = std::min(r.width, textWidthInSizes(text.text()) * size);
    const float h = std::min(r.height, size * kLineHeight);
    const Vec2 a = alignmentFactor(text.alignment);
    // y grows upward here while the alignment factor runs from the top, hence 1 - a.y: a factor of
    // 0 puts the text at the rect's upper edge.
    return {r.x + (r.width - w) * a.x, r.y + (r.height - h) * (1 - a.y), w, h};
}

}  // namespace

// Width over line height: "Ab" gives 1.12 / 1.25, about 0.9.
float estimatedWidthPerHeight(std::string_view text) { return textWidthInSizes(text) / kLineHeight; }

LabelPlacement placeLabel(const Camera& camera, const TextLabel& label, float widthPerHeight) {
    LabelPlacement p;
    const Transform& t = label.transform();
    const Vec3 origin = t.position();
    const float height = label.size * t.lossyScale().y;
    const Vec3 at = camera.worldToScreenPoint(origin);
    // Stops before the projected point is used, since at or before the near plane it gives no
    // usable position. Callers must check inFront first.
    if (at.z <= camera.nearClip) return p;
    p.inFront = true;
    // Projecting the top along the label's own up axis measures its height in pixels, so a label
    // tilted away from the camera counts as shorter.
    const Vec3 top = camera.worldToScreenPoint(origin + t.up() * height);
    float pixels = glm::length(Vec2(top) - Vec2(at));
    const float least = label.minScreenHeight * camera.screenSize().y;
    float scale = 1;
    // A label 20 pixels high with a least height of 30 is scaled by 1.5. The 1e-3 limit keeps a
    // label seen edge-on from getting a huge scale.
    if (least > 0 && pixels > 1e-3f && pixels < least) scale = least / pixels;
    const float worldWidth = height * std::max(widthPerHeight, 0.0f);
    // The width limit comes last and so wins over the least height: a label 4 units wide at scale
    // 1.5 would be 6, and a maxWidth of 5 brings the scale down to 1.25.
    if (label.maxWidth > 0 && worldWidth * scale > label.maxWidth) scale = label.maxWidth / worldWidth;
    p.scale = scale;
    pixels *= scale;
    const float w = pixels * std::max(widthPerHeight, 0.0f);
    const float left = label.alignment == TextAlignment::Left ? 0 : label.alignment == TextAlignment::Right ? -w : -w / 2;
    p.screen = {at.x + left, at.y - pixels / 2, w, pixels};
    return p;
}

std::optional<Rect> worldRectOnScreen(const Camera& camera, const SceneObject& canvasRoot, const Rect& r) {
    const Transform& t = canvasRoot.transform();
    Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const Vec2 corner : {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
        const Vec3 at = camera.worldToScreenPoint(t.transformPoint({corner.x, corner.y, 0}));
        // One corner too near or behind the camera gives no rect at all, because its projection
        // would spoil the bounds.
        if (at.z <= camera.nearClip) return std::nullopt;
        lo = glm::min(lo, Vec2(at));
        hi = glm::max(hi, Vec2(at));
    }
    return Rect::fromMinMax(lo, hi);
}

// The rects are collected once, here, so a HudCover describes the UI at the moment it was built.
// An object adds at most one rect, and a visible image takes precedence over a text.
HudCover::HudCover(Engine& engine) {
    engine.module<Ui>().forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        const auto* rect = o.getComponent<RectTransform>();
        if (!rect) return;
        Rect r{};
        const Image* image = o.getComponent<Image>();
        const Text* text = o.getComponent<Text>();
        // A filled image at zero shows nothing and covers nothing; a partly filled one counts with
        // its whole rect.
        if (image && image->isActiveAndEnabled() && image->color.a > kSeenAlpha &&
            !(image->type == ImageType::Filled && image->fillAmount() <= 0)) {
            r = rect->screenRect();
        } else if (text && text->isActiveAndEnabled() && !text->text().empty() && text->color.a > kSeenAlpha) {
            r = textExtent(*text, rect->screenRect());
        } else {
            return;
        }
        r = r.intersect(clip);
        if (r.width > 0 && r.height > 0) rects_.push_back(r);
    });
}

bool HudCover::covers(const Rect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& c) {
        // Rects that merely touch share no area and do not count as covered.
        const Rect both = c.intersect(r);
        return both.width > 0 && both.height > 0;
    });
}

float labelFade(const TextLabel& label, float depth) {
    if (label.fadeEnd <= 0 || depth <= label.fadeStart) return 1;
    if (depth >= label.fadeEnd) return 0;
    // Here depth lies strictly between fadeStart and fadeEnd, so the divisor is positive. With 10
    // and 20, depth 15 gives 0.5.
    return (label.fadeEnd - depth) / (label.fadeEnd - label.fadeStart);
}

const std::vector<LabelDraw>& WorldLabelPass::drawn() {
    if (frame_ != engine().time().frameCount) refresh();
    return drawn_;
}

void WorldLabelPass::refresh() {
    frame_ = engine().time().frameCount;
    // Cleared before the camera is looked up, so a scene without one draws no labels.
    drawn_.clear();
    const Camera* camera = Camera::main(engine());
    if (camera) {
        const HudCover hud(engine());
        for (TextLabel* label : engine().findComponents<TextLabel>()) {
            if (!label->isActiveAndEnabled() || label->text().empty() || label->color.a <= kUnseenLabel) continue;
            const float perHeight = measure_ ? measure_(*label) : estimatedWidthPerHeight(label->text());
            const LabelPlacement place = placeLabel(*camera, *label, perHeight);
            if (!place.inFront) continue;
            const float depth = camera->worldToScreenPoint(label->transform().position()).z;
            const float alpha = labelFade(*label, depth) * label->color.a;
            // Any overlap with a HUD rect drops the whole label; it is not clipped.
            if (alpha <= kUnseenLabel || hud.covers(place.screen)) continue;
            drawn_.push_back({label, place, depth, alpha});
        }
        // Far first; labels at one depth keep the order they were made in.
        std::stable_sort(drawn_.begin(), drawn_.end(), [](const LabelDraw& a, const LabelDraw& b) { return a.depth > b.depth; });
        // A label that a nearer one would cover is left out rather than smudged under it; labels
        // side by side at about one depth (a gate's words, a row of gates) keep each other.
        std::vector<bool> keep(drawn_.size(), true);
        // Runs from the nearest label to the farthest, so the fate of every j is settled before i
        // is tested against it. A label already dropped hides nothing behind it.
        for (size_t i = drawn_.size(); i-- > 0;)
            for (size_t j = i + 1; j < drawn_.size() && keep[i]; ++j) {
                // For a label at depth 10, one at 9.5 is passed over, while one at 9 or nearer can
                // cover it.
                if (!keep[j] || drawn_[j].depth > drawn_[i].depth - kSameDepth) continue;
                const Rect both = drawn_[i].place.screen.intersect(drawn_[j].place.screen);
                keep[i] = !(both.width > 0 && both.height > 0);
            }
        // Packs the kept labels to the front in place; kept never passes i, so no unread entry is
        // overwritten and the far-first order holds.
        size_t kept = 0;
        for (size_t i = 0; i < drawn_.size(); ++i)
            if (keep[i]) drawn_[kept++] = drawn_[i];
        drawn_.resize(kept);
    }
    if (isRecording(engine())) recordIfChanged();
}

// Compares name, text and alpha with the last recorded list, so movement alone records nothing.
// Alpha is rounded to hundredths: a fade from 0.501 to 0.504 stays 0.5 and adds no event.
void WorldLabelPass::recordIfChanged() {
    Json labels = Json::array();
    for (const LabelDraw& d : drawn_)
        labels.push_back({{"name", d.label->object().name()},
                          {"text", d.label->text()},
                          {"alpha", std::round(static_cast<double>(d.alpha) * 100) / 100}});
    if (labels == recorded_) return;
    // The copy must be taken before labels is moved into the event, or the next comparison would
    // have nothing to go by.
    recorded_ = labels;
    record(engine(), "labels.drawn", "", {{"labels", std::move(labels)}});
}

}  // namespace eng

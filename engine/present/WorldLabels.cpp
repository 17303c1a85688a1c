#include "engine/present/WorldLabels.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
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

float textWidthInSizes(std::string_view text) {
    float w = 0;
    for (char32_t c : utf8::decode(text)) w += c >= 0x2E80 ? kCjkWidth : kLatinWidth;
    return w;
}

float scaleOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const auto* c = p->getComponent<Canvas>()) return c->scaleFactor();
    return 1;
}

// Where a text's glyphs sit in its rect, by its alignment.
Rect textExtent(const Text& text, const Rect& r) {
    if (text.autoSize) return r;
    const float size = text.fontSize * scaleOf(text.object());
    const float w = std::min(r.width, textWidthInSizes(text.text()) * size);
    const float h = std::min(r.height, size * kLineHeight);
    const Vec2 a = alignmentFactor(text.alignment);
    return {r.x + (r.width - w) * a.x, r.y + (r.height - h) * (1 - a.y), w, h};
}

}  // namespace

float estimatedWidthPerHeight(std::string_view text) { return textWidthInSizes(text) / kLineHeight; }

LabelPlacement placeLabel(const Camera& camera, const TextLabel& label, float widthPerHeight) {
    LabelPlacement p;
    const Transform& t = label.transform();
    const Vec3 origin = t.position();
    const float height = label.size * t.lossyScale().y;
    const Vec3 at = camera.worldToScreenPoint(origin);
    if (at.z <= camera.nearClip) return p;
    p.inFront = true;
    const Vec3 top = camera.worldToScreenPoint(origin + t.up() * height);
    float pixels = glm::length(Vec2(top) - Vec2(at));
    const float least = label.minScreenHeight * camera.screenSize().y;
    if (least > 0 && pixels > 1e-3f && pixels < least) {
        p.scale = least / pixels;
        pixels = least;
    }
    const float w = pixels * std::max(widthPerHeight, 0.0f);
    const float left = label.alignment == TextAlignment::Left ? 0 : label.alignment == TextAlignment::Right ? -w : -w / 2;
    p.screen = {at.x + left, at.y - pixels / 2, w, pixels};
    return p;
}

HudCover::HudCover(Engine& engine) {
    engine.module<Ui>().forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        const auto* rect = o.getComponent<RectTransform>();
        if (!rect) return;
        Rect r{};
        const Image* image = o.getComponent<Image>();
        const Text* text = o.getComponent<Text>();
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
        const Rect both = c.intersect(r);
        return both.width > 0 && both.height > 0;
    });
}

}  // namespace eng

#include "engine/present/window/UiPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/present/window/SpriteBatch.h"
#include "engine/present/window/TextCache.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

constexpr int kFanSegments = 48;
const Color kMarker{1, 0.25f, 0.2f, 0.95f};

Color dimmed(Color c, float dim) { return {c.r * dim, c.g * dim, c.b * dim, c.a}; }

Rect screenRectOf(const SceneObject& o) {
    if (const auto* r = o.getComponent<RectTransform>()) return r->screenRect();
    const Canvas* c = o.getComponent<Canvas>();
    return c ? Rect{0, 0, c->size().x * c->scaleFactor(), c->size().y * c->scaleFactor()} : Rect{};
}

float canvasScale(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const auto* c = p->getComponent<Canvas>()) return c->scaleFactor();
    return 1;
}

// A point on the rect's border at an angle in degrees counter-clockwise from the right, measured from the centre.
Vec2 onBorder(const Rect& r, float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 half = r.size() * 0.5f;
    const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
    return r.center() + d * std::min(tx, ty);
}

}  // namespace

void UiPainter::draw(Engine& engine, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    batch_.setRound(false);
    drawIndicators(engine);

    clip_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    engine.module<Ui>().forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        const Image* image = o.getComponent<Image>();
        const Text* text = o.getComponent<Text>();
        if (!(image && image->isActiveAndEnabled()) && !(text && text->isActiveAndEnabled())) return;
        if (!(clip == clip_)) clipTo(clip, height);
        const Rect r = screenRectOf(o);
        if (image && image->isActiveAndEnabled()) {
            float dim = 1;
            if (const Button* b = o.getComponent<Button>()) {
                if (b->isPressed()) dim = 0.75f;
                else if (!b->interactable) dim = 0.55f;
            }
            drawImage(*image, r, dim);
        }
        if (text && text->isActiveAndEnabled()) drawText(*text, r, canvasScale(o));
    });
    batch_.flush();
    glDisable(GL_SCISSOR_TEST);
}

void UiPainter::clipTo(const Rect& clip, int height) {
    batch_.flush();
    clip_ = clip;
    (void)height;
    glScissor(static_cast<GLint>(std::floor(clip.x)), static_cast<GLint>(std::floor(clip.y)),
              static_cast<GLsizei>(std::ceil(clip.width)), static_cast<GLsizei>(std::ceil(clip.height)));
}

void UiPainter::drawIndicators(Engine& engine) {
    batch_.setTexture(0);
    for (OffScreenIndicator* i : engine.module<RenderSystem>().indicators()) {
        if (!i->isActiveAndEnabled()) continue;
        const Vec2 at = i->markerPosition();
        using V = SpriteBatch::Vertex;
        if (i->onScreen()) {  // a diamond on the target
            const float s = 18;
            const V a{{at.x, at.y - s, 0}, {0, 0}, kMarker}, b{{at.x + s, at.y, 0}, {0, 0}, kMarker},
                c{{at.x, at.y + s, 0}, {0, 0}, kMarker}, d{{at.x - s, at.y, 0}, {0, 0}, kMarker};
            batch_.triangle(a, b, c);
            batch_.triangle(a, c, d);
            continue;
        }
        // An arrow on the border, pointing toward the target.
        const float a = glm::radians(i->markerAngle());
        const Vec2 f{std::cos(a), std::sin(a)}, s{-f.y, f.x};
        const Vec2 tip = at + f * 30.0f, l = at - f * 14.0f + s * 22.0f, r = at - f * 14.0f - s * 22.0f;
        batch_.triangle({{tip, 0}, {0, 0}, kMarker}, {{l, 0}, {0, 0}, kMarker}, {{r, 0}, {0, 0}, kMarker});
    }
}

void UiPainter::drawImage(const Image& image, const Rect& r, float dim) {
    const Color c = dimmed(image.color, dim);
    if (c.a <= 0.003f || r.width <= 0 || r.height <= 0) return;
    batch_.setTexture(0);
    if (image.type != ImageType::Filled || image.fillAmount() >= 1) {
        batch_.rect(r.x, r.y, r.width, r.height, c);
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * f;
            batch_.rect(image.fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height, c);
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            batch_.rect(r.x, image.fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h, c);
            return;
        }
        default: break;
    }
    // Radial fills sweep around the centre from the origin's side (0 bottom, 1 right, 2 top, 3 left).
    const float full = image.fillMethod == FillMethod::Radial90 ? 90 : image.fillMethod == FillMethod::Radial180 ? 180 : 360;
    const float start = -90.0f + 90.0f * static_cast<float>(std::clamp(image.fillOrigin, 0, 3));
    const float sweep = full * f * (image.fillClockwise ? -1.0f : 1.0f);
    const int n = std::max(2, static_cast<int>(kFanSegments * f * full / 360));
    using V = SpriteBatch::Vertex;
    const V centre{{r.center(), 0}, {0, 0}, c};
    for (int k = 0; k < n; ++k) {
        const Vec2 p0 = onBorder(r, start + sweep * static_cast<float>(k) / n);
        const Vec2 p1 = onBorder(r, start + sweep * static_cast<float>(k + 1) / n);
        batch_.triangle(centre, {{p0, 0}, {0, 0}, c}, {{p1, 0}, {0, 0}, c});
    }
}

void UiPainter::drawText(const Text& text, const Rect& r, float scale) {
    if (text.text().empty() || text.color.a <= 0.003f) return;
    const Vec2 align = alignmentFactor(text.alignment);
    const TextCache::Align h = align.x < 0.25f ? TextCache::Align::Left : align.x > 0.75f ? TextCache::Align::Right
                                                                                         : TextCache::Align::Center;
    int size = static_cast<int>(std::lround(text.fontSize * scale));
    if (text.autoSize) {
        // The largest size between the bounds at which one line fits the rect.
        int lo = std::max(1, static_cast<int>(text.minFontSize * scale));
        int hi = std::max(lo, static_cast<int>(text.maxFontSize * scale));
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            const glm::ivec2 m = texts_.measure(text.text(), mid);
            if (m.x <= r.width && m.y <= r.height) lo = mid;
            else hi = mid - 1;
        }
        size = lo;
    }
    const int wrap = text.autoSize ? 0 : std::max(1, static_cast<int>(r.width));
    const TextCache::Texture* tex = texts_.get(text.text(), size, wrap, h);
    if (!tex) return;
    const float w = static_cast<float>(tex->width), hgt = static_cast<float>(tex->height);
    const float x = std::round(r.x + (r.width - w) * align.x);
    const float y = std::round(r.y + (r.height - hgt) * (1 - align.y));
    batch_.setTexture(tex->id);
    batch_.rect(x, y, w, hgt, text.color, {0, 1, 1, 0});
    batch_.setTexture(0);
}

}  // namespace eng

/*
 * Turns canvases, widgets and markers into coloured or textured triangles in a shared SpriteBatch.
 * A frame runs from back to front: world canvases through the camera's matrix, then off-screen
 * markers, then screen widgets in view pixels under a scissor box. Images go through the picture
 * cache or the sprite table to a textured quad, a shape or a radial fan; texts become quads from
 * TextCache textures. The batch holds what is queued until a flush, so it is flushed before the
 * scissor box changes. The shape code counts on no texture being bound, so code that binds one
 * sets it back to 0.
 */
#include "engine/present/window/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <SDL_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/present/ViewSpace.h"
#include "engine/present/WorldLabels.h"
#include "engine/present/window/SpriteBatch.h"
#include "engine/present/window/TextCache.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

// Triangles in a full-circle fan; a smaller fill gets its share, so half of a Radial180 fill takes
// 48 * 0.5 * 180 / 360 = 12.
constexpr int kFanSegments = 48;
const Color kMarker{1, 0.25f, 0.2f, 0.95f};

const Color kShadow{0, 0, 0, 0.45f};
// The cap below takes over once the shorter side passes about 93, since 93.3 * 0.3 = 28.
constexpr float kRounding = 0.3f;   // corner radius of a rounded sprite, of its shorter side
constexpr float kMaxRadius = 28;    // pixels, so big panels keep their shape
constexpr int kMinTextPixels = 12;  // a small window shrinks the screen's canvases; their texts still read

// Alpha is kept, so a pressed button gets darker without showing more of what lies behind it.
Color dimmed(Color c, float dim) { return {c.r * dim, c.g * dim, c.b * dim, c.a}; }
// Multiplies channel by channel, alpha included, so white leaves the other colour as it is and two
// half-transparent colours give a quarter.
Color tinted(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A RectTransform wins over a Canvas on the same object. With neither, the rect is empty, and
// drawImage skips it by its zero width.
Rect screenRectOf(const SceneObject& o) {
    if (const auto* r = o.getComponent<RectTransform>()) return r->screenRect();
    const Canvas* c = o.getComponent<Canvas>();
    return c ? Rect{0, 0, c->size().x * c->scaleFactor(), c->size().y * c->scaleFactor()} : Rect{};
}

// The search starts at the object itself and stops at the nearest canvas above it. Font sizes need
// this factor because the rects they are fitted into are already in pixels.
float canvasScale(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const auto* c = p->getComponent<Canvas>()) return c->scaleFactor();
    return 1;
}

// A point on the rect's border at an angle in degrees counter-clockwise from the right, measured from the centre.
Vec2 onBorder(const Rect& r, float degrees) {
    // A ray from the centre is stretched until it meets a vertical side (tx) or a horizontal one
    // (ty), and the nearer hit counts. For a 100 by 40 rect at 45 degrees, tx is 70.7 and ty 28.3,
    // so the point lies (20, 20) from the centre.
    const float a = glm::radians(degrees);
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 half = r.size() * 0.5f;
    const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
    return r.center() + d * std::min(tx, ty);
}

}  // namespace

// The batch and the text cache are held by reference and must outlive the painter; the table and
// the folder are its own.
UiPainter::UiPainter(SpriteBatch& batch, TextCache& texts, SpriteTable sprites, std::filesystem::path pictures)
    : batch_(batch), texts_(texts), sprites_(std::move(sprites)), pictureFolder_(std::move(pictures)) {}

// Deleting textures needs the GL context, so the painter must go before the context does. An id of
// 0 marks a sprite without a picture and owns nothing.
UiPainter::~UiPainter() {
    for (auto& [name, id] : pictures_)
        if (id) glDeleteTextures(1, &id);
}

// Loads on first use and remembers the outcome, failures included, so a sprite without a picture
// costs one look at the disk and not one a frame. A file added later is not noticed by this
// painter.
GLuint UiPainter::picture(const std::string& sprite) {
    if (sprite.empty()) return 0;
    if (auto it = pictures_.find(sprite); it != pictures_.end()) return it->second;
    GLuint id = 0;
    const std::string file = sprite + ".png";
    std::error_code ec;
    // With the error code passed in, a failed file check does not throw; it counts as no picture.
    if (files::isInside(pictureFolder_, file) && std::filesystem::is_regular_file(pictureFolder_ / file, ec)) {
        if (SDL_Surface* loaded = IMG_Load((pictureFolder_ / file).string().c_str())) {
            // On a little-endian machine this format lies in memory as R, G, B, A bytes, which is
            // what the GL_RGBA upload below reads.
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0)) {
                glGenTextures(1, &id);
                glBindTexture(GL_TEXTURE_2D, id);
                // SDL may pad its rows, so GL is told the real row length in pixels: the pitch in
                // bytes over 4 bytes a pixel.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
                // The row length is context-wide state; left set, it would skew later uploads of
                // textures with other widths.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                // GL's default minifying filter wants mipmaps, and none are uploaded; without this
                // line the texture would be incomplete and not sample its picture.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(loaded);
        }
    }
    pictures_[sprite] = id;
    return id;
}

// A shape is fitted whole into the rect it gets, which for a linear fill is the cut part. A
// rounded bar of 200 by 20 at half fill is thus drawn as 100 by 20, both ends still round with
// radius 6.
void UiPainter::drawShape(SpriteShape shape, const Rect& r, const Color& c) {
    switch (shape) {
        case SpriteShape::Rect: batch_.rect(r.x, r.y, r.width, r.height, c); return;
        case SpriteShape::Rounded:
            batch_.roundedRect(r.x, r.y, r.width, r.height, std::min(std::min(r.width, r.height) * kRounding, kMaxRadius), c);
            return;
        case SpriteShape::Circle: batch_.ellipse(r.x, r.y, r.width, r.height, c); return;
        case SpriteShape::Star: drawStar(r, c); return;
        case SpriteShape::Coin: drawCoin(r, c); return;
        case SpriteShape::Brick: drawBrick(r, c); return;
        case SpriteShape::Missile: drawMissile(r, c); return;
        case SpriteShape::Video: drawVideo(r, c); return;
        case SpriteShape::Boss: drawBoss(r, c); return;
    }
}

namespace {
// The fraction comes off both sides of each axis, so 0.08 leaves 84% of the width and 0.3 leaves
// 40%.
Rect inset(const Rect& r, float fraction) {
    const float dx = r.width * fraction, dy = r.height * fraction;
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}
}  // namespace

// A disc with a darker rim and a raised middle, so it reads as a coin beside a number.
void UiPainter::drawCoin(const Rect& r, const Color& c) {
    // Four discs stacked from back to front, each covering the middle of the one before. What
    // stays visible is a rim 8% wide and a darker ring between 24% and 30%.
    batch_.ellipse(r.x, r.y, r.width, r.height, dimmed(c, 0.7f));
    const Rect face = inset(r, 0.08f);
    batch_.ellipse(face.x, face.y, face.width, face.height, c);
    const Rect ring = inset(r, 0.24f);
    batch_.ellipse(ring.x, ring.y, ring.width, ring.height, dimmed(c, 0.82f));
    const Rect middle = inset(r, 0.3f);
    batch_.ellipse(middle.x, middle.y, middle.width, middle.height, c);
}

// A block in three courses, the mortar between them and between the bricks of each course.
void UiPainter::drawBrick(const Rect& r, const Color& c) {
    batch_.rect(r.x, r.y, r.width, r.height, c);
    const Color mortar = dimmed(c, 0.55f);
    // At least one unit thick, so the joints do not vanish on a small icon.
    const float line = std::max(1.0f, r.height * 0.07f);
    for (int k = 1; k < 3; ++k) batch_.rect(r.x, r.y + r.height * k / 3.0f - line / 2, r.width, line, mortar);
    for (int course = 0; course < 3; ++course) {
        const float y = r.y + r.height * course / 3.0f;
        // The outer courses have one joint in the middle, the middle course has two at a quarter
        // and three quarters, so the joints do not line up from one course to the next.
        const float x = r.x + r.width * (course % 2 == 0 ? 0.5f : 0.25f);
        batch_.rect(x - line / 2, y, line, r.height / 3.0f, mortar);
        if (course % 2 == 1) batch_.rect(r.x + r.width * 0.75f - line / 2, y, line, r.height / 3.0f, mortar);
    }
}

// A missile standing up: its body, a pointed nose, two fins and a flame under it.
void UiPainter::drawMissile(const Rect& r, const Color& c) {
    using V = SpriteBatch::Vertex;
    // Maps fractions of the rect to a point, with (0, 0) at the bottom left and y going up. The
    // texture coordinates stay (0, 0) because these triangles are drawn without a texture.
    auto at = [&](float fx, float fy) { return Vec3{r.x + r.width * fx, r.y + r.height * fy, 0}; };
    const Color fin = dimmed(c, 0.7f), flame{1, 0.75f, 0.2f, c.a};
    // The flame keeps its own colour and takes just the alpha of the tint, so it fades with the
    // rest. Its base at 0.12 meets the bottom of the body.
    batch_.triangle(V{at(0.42f, 0.12f), {0, 0}, flame}, V{at(0.58f, 0.12f), {0, 0}, flame}, V{at(0.5f, 0.0f), {0, 0}, flame});
    batch_.triangle(V{at(0.36f, 0.14f), {0, 0}, fin}, V{at(0.36f, 0.4f), {0, 0}, fin}, V{at(0.18f, 0.14f), {0, 0}, fin});
    batch_.triangle(V{at(0.64f, 0.14f), {0, 0}, fin}, V{at(0.64f, 0.4f), {0, 0}, fin}, V{at(0.82f, 0.14f), {0, 0}, fin});
    batch_.rect(r.x + r.width * 0.36f, r.y + r.height * 0.12f, r.width * 0.28f, r.height * 0.58f, c);
    batch_.triangle(V{at(0.36f, 0.7f), {0, 0}, c}, V{at(0.64f, 0.7f), {0, 0}, c}, V{at(0.5f, 1.0f), {0, 0}, c});
}

// A rounded box with a white play mark: a rewarded video.
void UiPainter::drawVideo(const Rect& r, const Color& c) {
    batch_.roundedRect(r.x, r.y, r.width, r.height, std::min(std::min(r.width, r.height) * kRounding, kMaxRadius), c);
    using V = SpriteBatch::Vertex;
    const Color mark{1, 1, 1, c.a};
    auto at = [&](float fx, float fy) { return Vec3{r.x + r.width * fx, r.y + r.height * fy, 0}; };
    // The corners average to x = (0.38 + 0.74 + 0.38) / 3 = 0.5, so the mark's weight, not its
    // bounding box, sits in the middle of the box.
    batch_.triangle(V{at(0.38f, 0.26f), {0, 0}, mark}, V{at(0.74f, 0.5f), {0, 0}, mark}, V{at(0.38f, 0.74f), {0, 0}, mark});
}

// A boss's head: two horns, a head in its colour with a darker jaw, angry white eyes slanting to
// the middle with dark pupils, and a row of teeth, so it reads as a foe even at icon size.
void UiPainter::drawBoss(const Rect& r, const Color& c) {
    using V = SpriteBatch::Vertex;
    auto at = [&](float fx, float fy) { return Vec3{r.x + r.width * fx, r.y + r.height * fy, 0}; };
    auto tri = [&](Vec2 a, Vec2 b, Vec2 d, const Color& k) {
        batch_.triangle(V{at(a.x, a.y), {0, 0}, k}, V{at(b.x, b.y), {0, 0}, k}, V{at(d.x, d.y), {0, 0}, k});
    };
    const Color horn{0.92f, 0.88f, 0.78f, c.a}, white{1, 1, 1, c.a}, dark{0.08f, 0.06f, 0.08f, c.a};
    // The horns come before the head, whose ellipse then covers their inner ends.
    tri({0.12f, 0.62f}, {0.3f, 0.74f}, {0.04f, 1.0f}, horn);
    tri({0.88f, 0.62f}, {0.7f, 0.74f}, {0.96f, 1.0f}, horn);
    batch_.ellipse(r.x + r.width * 0.1f, r.y + r.height * 0.04f, r.width * 0.8f, r.height * 0.82f, c);
    const Color jaw = dimmed(c, 0.7f);
    batch_.roundedRect(r.x + r.width * 0.24f, r.y + r.height * 0.08f, r.width * 0.52f, r.height * 0.3f,
                       std::min(r.width, r.height) * 0.08f, jaw);
    // The outer corner of each eye is at 0.62 and the inner one at 0.5, which gives the slant; the
    // right eye mirrors the left around x = 0.5.
    tri({0.2f, 0.62f}, {0.46f, 0.5f}, {0.22f, 0.48f}, white);
    tri({0.8f, 0.62f}, {0.54f, 0.5f}, {0.78f, 0.48f}, white);
    batch_.ellipse(r.x + r.width * 0.3f, r.y + r.height * 0.5f, r.width * 0.08f, r.height * 0.08f, dark);
    batch_.ellipse(r.x + r.width * 0.62f, r.y + r.height * 0.5f, r.width * 0.08f, r.height * 0.08f, dark);
    batch_.rect(r.x + r.width * 0.3f, r.y + r.height * 0.16f, r.width * 0.4f, r.height * 0.14f, dark);
    // Four teeth 0.1 wide fill the mouth from 0.3 to 0.7. They hang from its top edge at 0.16 +
    // 0.14 = 0.3 and end at 0.21, above its bottom edge.
    for (int k = 0; k < 4; ++k) {
        const float x = 0.3f + 0.1f * static_cast<float>(k);
        tri({x, 0.3f}, {x + 0.1f, 0.3f}, {x + 0.05f, 0.21f}, white);
    }
}

// A five-pointed star in the rect, one point up: ten triangles around the centre.
void UiPainter::drawStar(const Rect& r, const Color& c) {
    using V = SpriteBatch::Vertex;
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const Vec2 outer{r.width * 0.5f, r.height * 0.5f};
    // Corners are 36 degrees apart, starting at the top: even ones are points at full reach, odd
    // ones the notches at 0.45. Width and height scale apart, so the star stretches with its rect.
    auto corner = [&](int k) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(k));
        const float reach = k % 2 == 0 ? 1.0f : 0.45f;
        return Vec2{centre.x + std::cos(a) * outer.x * reach, centre.y + std::sin(a) * outer.y * reach};
    };
    // The outline is not convex, but every corner can be seen from the centre, so a fan fills it.
    // The last triangle asks for corner 10, at 450 degrees, which is corner 0 again and closes the
    // star.
    for (int k = 0; k < 10; ++k)
        batch_.triangle(V{{centre, 0}, {0, 0}, c}, V{{corner(k), 0}, {0, 0}, c}, V{{corner(k + 1), 0}, {0, 0}, c});
}

void UiPainter::draw(Engine& engine, const PixelArea& view) {
    view_ = view;
    const int width = view.width, height = view.height;
    // Layers here are stacked by drawing order alone; a depth test could drop a widget that lies
    // on another.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.setRound(false);
    drawWorldCanvases(engine, width, height);
    // World canvases left their own matrices in the batch. From here on one unit is one pixel of
    // the view, with the origin at its bottom left.
    batch_.begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    drawIndicators(engine);

    // This must match the scissor box set below, because a widget whose clip equals clip_ is drawn
    // without setting the box again. Markers still queued at this point fit too, since the box is
    // the whole view.
    clip_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, width, height);
    engine.module<Ui>().forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        const Image* image = o.getComponent<Image>();
        const Text* text = o.getComponent<Text>();
        // Leaving before the clip is compared keeps objects with nothing to draw from forcing a
        // flush.
        if (!(image && image->isActiveAndEnabled()) && !(text && text->isActiveAndEnabled())) return;
        if (!(clip == clip_)) clipTo(clip);
        const Rect r = screenRectOf(o);
        // The image goes first, so a text on the same object lies over it.
        if (image && image->isActiveAndEnabled()) {
            float dim = 1;
            if (const Button* b = o.getComponent<Button>()) {
                // Pressed takes precedence over not interactable when both hold.
                if (b->isPressed()) dim = 0.75f;
                else if (!b->interactable) dim = 0.55f;
            }
            drawImage(*image, r, dim);
        }
        if (text && text->isActiveAndEnabled()) drawText(*text, r, canvasScale(o), kMinTextPixels);
    });
    // The last widgets are still queued and need the current scissor box, so the flush comes
    // before it is switched off.
    batch_.flush();
    glDisable(GL_SCISSOR_TEST);
}

namespace {

// A widget's rect in its world canvas's own units, the scales of the widgets between them applied;
// the canvas object's own scale is in its world matrix.
Rect canvasRectOf(const SceneObject& o, const SceneObject& canvas) {
    // Without a RectTransform the result is empty, which makes drawImage draw nothing.
    const auto* own = o.getComponent<RectTransform>();
    if (!own) return {};
    const Rect r = own->rect();
    Vec2 lo = r.min(), hi = r.max();
    // Walks from the widget up to the canvas, which is left out, and scales the corners about the
    // pivot of each object on the way. A rect from 0 to 10 with its pivot in the middle and scale
    // 2 becomes 5 + (0 - 5) * 2 = -5 to 15.
    for (const SceneObject* p = &o; p && p != &canvas; p = p->parentObject()) {
        const RectTransform* rt = p->getComponent<RectTransform>();
        if (!rt) continue;
        const Vec3 s3 = p->transform().localScale();
        if (s3.x == 1 && s3.y == 1) continue;
        const Rect at = rt->rect();
        const Vec2 pivot = at.min() + rt->pivot * at.size();
        lo = pivot + (lo - pivot) * Vec2(s3.x, s3.y);
        hi = pivot + (hi - pivot) * Vec2(s3.x, s3.y);
    }
    // A negative scale swaps the corners, so they are sorted again.
    return Rect::fromMinMax(glm::min(lo, hi), glm::max(lo, hi));
}

// Parents come before their children, which therefore draw on top. An inactive object, or one
// about to be destroyed, takes its whole subtree out.
void visitActive(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
    if (!o.activeInHierarchy() || o.markedForDestruction()) return;
    fn(o);
    for (Transform* child : o.transform().children()) visitActive(child->object(), fn);
}

}  // namespace

// Canvases in the world (the level over the swarm, a building's health bar, a gate's icon) are
// drawn in their objects' planes through the main camera, over the world and under the screen's
// canvases, and not where the HUD draws; their units are the canvas's, which its object's scale
// turns into world units.
void UiPainter::drawWorldCanvases(Engine& engine, int width, int height) {
    // Without a main camera just the world canvases are skipped; markers and screen canvases are
    // still drawn.
    const Camera* camera = Camera::main(engine);
    if (!camera) return;
    const glm::mat4 viewProjection =
        view::viewProjection(*camera, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    // Built once a frame and then asked about each widget.
    const HudCover hud(engine);
    for (Canvas* canvas : engine.findComponents<Canvas>()) {
        // A nested canvas is reached through its root's subtree below; taking it here as well
        // would draw it twice.
        if (canvas->mode != CanvasMode::World || !canvas->isRoot() || !canvas->isActiveAndEnabled()) continue;
        SceneObject& root = canvas->object();
        // This matrix goes from canvas units straight to clip space, so widgets can be queued with
        // their plain canvas rects.
        batch_.begin(viewProjection * view::worldMatrix(root.transform()));
        visitActive(root, [&](SceneObject& o) {
            const Image* image = o.getComponent<Image>();
            const Text* text = o.getComponent<Text>();
            const Rect r = canvasRectOf(o, root);
            const std::optional<Rect> onScreen = worldRectOnScreen(*camera, root, r);
            // This leaves out the one widget; its children are still visited and tested by their
            // own rects.
            if (!onScreen || hud.covers(*onScreen)) return;
            if (image && image->isActiveAndEnabled()) drawImage(*image, r, 1);
            // The scale is 1 and there is no smallest size, as fonts here are measured in canvas
            // units and not in screen pixels.
            if (text && text->isActiveAndEnabled()) drawText(*text, r, 1);
        });
        batch_.flush();
    }
}

// What is queued belongs to the old clip, so it is flushed before the box moves. The clip is in
// view pixels while GL wants drawable pixels, hence the view's offset.
void UiPainter::clipTo(const Rect& clip) {
    batch_.flush();
    clip_ = clip;
    glScissor(view_.x + static_cast<GLint>(std::floor(clip.x)), view_.y + static_cast<GLint>(std::floor(clip.y)),
              static_cast<GLsizei>(std::ceil(clip.width)), static_cast<GLsizei>(std::ceil(clip.height)));
}

// Uses the pixel matrix that draw() has just begun, so it must run after that and before another
// begin.
void UiPainter::drawIndicators(Engine& engine) {
    batch_.setTexture(0);
    for (OffScreenIndicator* i : engine.module<RenderSystem>().indicators()) {
        if (!i->isActiveAndEnabled()) continue;
        const Vec2 at = i->markerPosition();
        using V = SpriteBatch::Vertex;
        if (i->onScreen()) {  // a diamond on the target
            // Half the diamond's size: it is 36 pixels across, split into two triangles along its
            // vertical diagonal.
            const float s = 18;
            const V a{{at.x, at.y - s, 0}, {0, 0}, kMarker}, b{{at.x + s, at.y, 0}, {0, 0}, kMarker},
                c{{at.x, at.y + s, 0}, {0, 0}, kMarker}, d{{at.x - s, at.y, 0}, {0, 0}, kMarker};
            batch_.triangle(a, b, c);
            batch_.triangle(a, c, d);
            continue;
        }
        // An arrow on the border, pointing toward the target.
        const float a = glm::radians(i->markerAngle());
        // f points at the target and s is f turned a quarter counter-clockwise. At angle 0 the tip
        // is 30 to the right of the marker and the two back corners are 14 to its left, 22 up and
        // 22 down.
        const Vec2 f{std::cos(a), std::sin(a)}, s{-f.y, f.x};
        const Vec2 tip = at + f * 30.0f, l = at - f * 14.0f + s * 22.0f, r = at - f * 14.0f - s * 22.0f;
        batch_.triangle({{tip, 0}, {0, 0}, kMarker}, {{l, 0}, {0, 0}, kMarker}, {{r, 0}, {0, 0}, kMarker});
    }
}

void UiPainter::drawImage(const Image& image, const Rect& r, float dim) {
    const GLuint pic = picture(image.sprite());
    // A shipped picture takes the place of the table's entry; the table is asked just when there
    // is none.
    const SpriteLook look = pic ? SpriteLook{} : sprites_.look(image.sprite());
    const Color c = dimmed(tinted(image.color, look.color), dim);
    // An alpha of 0.003 is less than one step of an 8-bit channel (1/255 is about 0.0039), so
    // nothing visible is lost.
    if (c.a <= 0.003f || r.width <= 0 || r.height <= 0) return;
    const float f = image.type == ImageType::Filled ? image.fillAmount() : 1;
    if (f <= 0) return;
    const bool linear = image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical;
    // A full image comes here whatever its fill method, so it keeps its picture or shape; the fan
    // further down draws plain colour.
    if (f >= 1 || linear) {
        // A linear fill shows the part of the sprite from its origin.
        Rect part = r;
        // Order is left, bottom, right, top. The bottom edge has v = 1 because the first pixel
        // row, at v = 0, is the top of the picture.
        glm::vec4 uv{0, 1, 1, 0};
        if (f < 1 && image.fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            if (image.fillOrigin == 1) part.x = r.x + r.width - part.width;
            // The picture is cut, not squeezed. With 200 pixels, a quarter fill and origin 1, the
            // part is 50 wide, starts 150 in and shows u from 0.75 to 1.
            uv = image.fillOrigin == 1 ? glm::vec4{1 - f, 1, 1, 0} : glm::vec4{0, 1, f, 0};
        } else if (f < 1) {
            part.height = r.height * f;
            if (image.fillOrigin == 1) part.y = r.y + r.height - part.height;
            // The same cut in v: a quarter fill from the top shows v from 0.25 up to 0, one from
            // the bottom shows 1 up to 0.75.
            uv = image.fillOrigin == 1 ? glm::vec4{0, f, 1, 0} : glm::vec4{0, 1, 1, 1 - f};
        }
        if (pic) {
            batch_.setTexture(pic);
            batch_.rect(part.x, part.y, part.width, part.height, c, uv);
            batch_.setTexture(0);
        } else {
            batch_.setTexture(0);
            drawShape(look.shape, part, c);
        }
        return;
    }
    batch_.setTexture(0);
    // Radial fills sweep around the centre from the origin's side (0 bottom, 1 right, 2 top, 3 left).
    const float full = image.fillMethod == FillMethod::Radial90 ? 90 : image.fillMethod == FillMethod::Radial180 ? 180 : 360;
    // Origins 0 to 3 give -90, 0, 90 and 180 degrees; the clamp holds other values to that range.
    const float start = -90.0f + 90.0f * static_cast<float>(std::clamp(image.fillOrigin, 0, 3));
    // Angles grow counter-clockwise, so a clockwise fill has a negative sweep. A Radial360 fill of
    // a quarter from the top runs from 90 to 0 degrees, the upper right, in 12 triangles.
    const float sweep = full * f * (image.fillClockwise ? -1.0f : 1.0f);
    const int n = std::max(2, static_cast<int>(kFanSegments * f * full / 360));
    using V = SpriteBatch::Vertex;
    const V centre{{r.center(), 0}, {0, 0}, c};
    for (int k = 0; k < n; ++k) {
        // Neighbours compute their common edge from the same step, so no gap opens between them.
        const Vec2 p0 = onBorder(r, start + sweep * static_cast<float>(k) / n);
        const Vec2 p1 = onBorder(r, start + sweep * static_cast<float>(k + 1) / n);
        batch_.triangle(centre, {{p0, 0}, {0, 0}, c}, {{p1, 0}, {0, 0}, c});
    }
}

void UiPainter::drawText(const Text& text, const Rect& r, float scale, int minPixels) {
    if (text.text().empty() || text.color.a <= 0.003f) return;
    // In x, 0 is left and 1 right; in y, 0 is the top, as the position below shows by using 1 -
    // align.y.
    const Vec2 align = alignmentFactor(text.alignment);
    const TextCache::Align h = align.x < 0.25f   ? TextCache::Align::Left
                               : align.x > 0.75f ? TextCache::Align::Right
                                                 : TextCache::Align::Center;
    int size = static_cast<int>(std::lround(text.fontSize * scale));
    if (text.autoSize) {
        // The largest size between the bounds at which one line fits the rect.
        int lo = std::max(1, static_cast<int>(text.minFontSize * scale));
        int hi = std::max(lo, static_cast<int>(text.maxFontSize * scale));
        // A binary search that counts on the text growing with its size. Rounding mid up makes lo
        // = mid a step forward, so the loop ends. From 10 to 13, with 12 the largest that fits: 12
        // fits, 13 does not, and 12 remains. If nothing fits, the lower bound is used.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            const glm::ivec2 m = texts_.measure(text.text(), mid);
            if (m.x <= r.width && m.y <= r.height) lo = mid;
            else hi = mid - 1;
        }
        size = lo;
    }
    // Applied after the fitting, so a text raised to the smallest readable size may reach beyond
    // its rect.
    size = std::max(size, minPixels);
    // An auto-sized text was measured as one line and must not wrap. Otherwise the width is at
    // least 1, because 0 would turn wrapping off.
    const int wrap = text.autoSize ? 0 : std::max(1, static_cast<int>(r.width));
    const TextCache::Texture* tex = texts_.get(text.text(), size, wrap, h);
    if (!tex) return;
    const float w = static_cast<float>(tex->width), hgt = static_cast<float>(tex->height);
    // Rounded so that on a screen canvas the glyph pixels fall on screen pixels and stay sharp. A
    // text 40 wide, centred in a rect of 100 that starts at 10, lands at 10 + 60 * 0.5 = 40.
    const float x = std::round(r.x + (r.width - w) * align.x);
    const float y = std::round(r.y + (r.height - hgt) * (1 - align.y));
    batch_.setTexture(tex->id);
    if (text.outline) {
        // The glyphs drawn around themselves in the outline colour: a ring that reads on white and on black.
        const float ring = std::max(1.5f, static_cast<float>(size) / 24);
        // Multiplied by the text's alpha, so outline and text fade together.
        const Color o{text.outlineColor.r, text.outlineColor.g, text.outlineColor.b, text.outlineColor.a * text.color.a};
        for (int k = 0; k < 8; ++k) {
            const float a = glm::radians(45.0f * static_cast<float>(k));
            // With a ring of 1.5 the straight copies move by 2 and the diagonal ones by 1, in
            // whole units like the text itself.
            batch_.rect(x + std::round(std::cos(a) * ring), y + std::round(std::sin(a) * ring), w, hgt, o, {0, 1, 1, 0});
        }
    } else {
        const float drop = std::max(1.0f, std::round(static_cast<float>(size) / 18));
        // The shadow falls to the right and down, as y goes up here; at size 36 it is 2 away.
        batch_.rect(x + drop, y - drop, w, hgt, {kShadow.r, kShadow.g, kShadow.b, kShadow.a * text.color.a}, {0, 1, 1, 0});
    }
    // Drawn last, over its outline or shadow; the texture is white, so the tint gives the text its
    // colour.
    batch_.rect(x, y, w, hgt, text.color, {0, 1, 1, 0});
    batch_.setTexture(0);
}

}  // namespace eng

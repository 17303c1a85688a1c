#pragma once
// Draws what lies over the world: the canvases that stand in the world (in their planes, through
// the main camera), then in screen pixels the off-screen markers and every screen canvas in draw
// order. An image shows its sprite's picture when the content ships one
// (sprites/NAME.png), else the sprite table's shape and colour (content/sprites.json), tinted by the
// image's colour; a Filled one shows its fill, cut horizontally, vertically or around its centre.
// A button's image darkens while it is pressed and fades while it cannot be pressed. Texts are drawn
// with the CJK font at their size times the canvas scale (auto-sized ones fitted to their rect), over
// a soft shadow, or ringed in their outline colour, so they read on any background. Scroll views clip what they hold.
#include <filesystem>
#include <map>
#include <string>

#include "engine/input/Rect.h"
#include "engine/present/WindowInput.h"
#include "engine/present/window/Gl.h"
#include "engine/ui/SpriteTable.h"

namespace eng {

class Engine;
class Image;
class SceneObject;
class SpriteBatch;
class Text;
class TextCache;

class UiPainter {
public:
    // `pictures` is the content's folder of sprite pictures.
    UiPainter(SpriteBatch& batch, TextCache& texts, SpriteTable sprites, std::filesystem::path pictures);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Into the portrait view of the window's drawable (the GL viewport already set to it).
    void draw(Engine& engine, const PixelArea& view);

private:
    void drawIndicators(Engine& engine);
    void drawWorldCanvases(Engine& engine, int width, int height);
    void drawImage(const Image& image, const Rect& r, float dim);
    // `minPixels`: the smallest size a text is drawn at (a world canvas's texts have none).
    void drawText(const Text& text, const Rect& r, float scale, int minPixels = 0);
    void clipTo(const Rect& clip);
    void drawShape(SpriteShape shape, const Rect& r, const Color& c);
    void drawStar(const Rect& r, const Color& c);
    void drawCoin(const Rect& r, const Color& c);
    void drawBrick(const Rect& r, const Color& c);
    void drawMissile(const Rect& r, const Color& c);
    void drawVideo(const Rect& r, const Color& c);
    void drawBoss(const Rect& r, const Color& c);
    GLuint picture(const std::string& sprite);

    SpriteBatch& batch_;
    TextCache& texts_;
    Rect clip_{};
    PixelArea view_{};  // scissor boxes are in the drawable's pixels, not the view's
    SpriteTable sprites_;
    std::filesystem::path pictureFolder_;
    std::map<std::string, GLuint> pictures_;  // 0: no picture for that sprite
};

}  // namespace eng

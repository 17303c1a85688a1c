#pragma once
// Draws what lies over the world, in screen pixels: the off-screen markers, then every screen
// canvas in draw order. Images are coloured rectangles (a Filled one shows its fill, cut
// horizontally, vertically or around its centre); a button's image darkens while it is pressed
// and fades while it cannot be pressed; texts are drawn with the CJK font at their size times the
// canvas scale (auto-sized ones fitted to their rect). Scroll views clip what they hold.
#include "engine/input/Rect.h"

namespace eng {

class Engine;
class Image;
class SceneObject;
class SpriteBatch;
class Text;
class TextCache;

class UiPainter {
public:
    UiPainter(SpriteBatch& batch, TextCache& texts) : batch_(batch), texts_(texts) {}

    void draw(Engine& engine, int width, int height);

private:
    void drawIndicators(Engine& engine);
    void drawImage(const Image& image, const Rect& r, float dim);
    void drawText(const Text& text, const Rect& r, float scale);
    void clipTo(const Rect& clip, int height);

    SpriteBatch& batch_;
    TextCache& texts_;
    Rect clip_{};
};

}  // namespace eng

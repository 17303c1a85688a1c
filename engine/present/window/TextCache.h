#pragma once
// Texts drawn with the CJK font: each distinct string, size and wrap width is rendered once by
// SDL_ttf into a texture (white, so the batch can tint it) and kept while it is drawn; textures
// not drawn for a few seconds are freed. The font is found through fontconfig.
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>
#include <glm/vec2.hpp>

#include "engine/present/window/Gl.h"

namespace eng {

class TextCache {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;  // pixels
        int unusedFrames = 0;
    };
    enum class Align { Left, Center, Right };

    // The file of a font that draws Chinese, or "" with a reason in `error`.
    static std::string findCjkFont(std::string& error);

    // Throws std::runtime_error when the font cannot be opened.
    explicit TextCache(const std::string& fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty text. Lines longer than wrapWidth pixels wrap (0: only at line breaks).
    const Texture* get(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // The size of the text on one line, in pixels.
    glm::ivec2 measure(const std::string& text, int pixelSize);
    void endFrame();

private:
    void setSize(int pixelSize);

    TTF_Font* font_ = nullptr;
    int size_ = 0;
    using Key = std::tuple<std::string, int, int, int>;
    std::map<Key, Texture> textures_;
    std::map<std::pair<std::string, int>, glm::ivec2> measured_;
};

}  // namespace eng

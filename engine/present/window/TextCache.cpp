/*
 * Renders strings into OpenGL textures and keeps them for reuse. get looks a text up by content,
 * size, wrap width and alignment, and renders it on a miss; endFrame ages the entries and deletes
 * those no longer asked for. measure has a cache of its own and makes no texture. Both share one
 * font whose size is switched on demand, so they go through setSize before using it.
 */
#include "engine/present/window/TextCache.h"

#include <algorithm>
#include <stdexcept>

#include <fontconfig/fontconfig.h>

namespace eng {

namespace {
// Counted in endFrame calls: about four seconds at 60 frames a second.
constexpr int kKeepFrames = 240;
constexpr int kMinSize = 4, kMaxSize = 400;
constexpr FcChar32 kZhong = 0x4E2D;  // 中: a font without it cannot show the game's texts
}  // namespace

std::string TextCache::findCjkFont(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig cannot start";
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns its closest match even when the named font is not installed, so the
    // result is accepted only if its character set really holds the test character.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
        const bool drawsChinese =
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, kZhong);
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (hasFile && drawsChinese) file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    if (file.empty()) error = "no font that draws Chinese was found (install fonts-wqy-microhei: ./scripts/setup)";
    return file;
}

TextCache::TextCache(const std::string& fontFile) {
    font_ = TTF_OpenFont(fontFile.c_str(), 32);
    if (!font_) throw std::runtime_error("cannot open the font " + fontFile + ": " + TTF_GetError());
    // Must agree with the size the font was opened at, because setSize skips the change when the
    // two are equal.
    size_ = 32;
}

TextCache::~TextCache() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    if (font_) TTF_CloseFont(font_);
}

void TextCache::setSize(int pixelSize) {
    // A size change makes SDL_ttf drop its rendered glyphs, so an unneeded one would cost time.
    if (pixelSize == size_) return;
    TTF_SetFontSize(font_, pixelSize);
    size_ = pixelSize;
}

// The size of the text on a single line, without wrapping. The clamp comes before the key, so
// sizes 2 and 4 share an entry.
glm::ivec2 TextCache::measure(const std::string& text, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const auto key = std::make_pair(text, pixelSize);
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    setSize(pixelSize);
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    // Texts that keep changing, such as counters, would grow the map without end, so it is emptied
    // whole once past 4096 entries. Results are returned by value and survive that.
    if (measured_.size() > 4096) measured_.clear();
    return measured_[key] = {w, h};
}

// Returns null for an empty text or a failed rendering, and a failure is tried again at the next
// call. The pointer is for use within the frame, since endFrame may erase its entry.
const TextCache::Texture* TextCache::get(const std::string& text, int pixelSize, int wrapWidth, Align align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    wrapWidth = std::max(wrapWidth, 0);
    const Key key{text, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.unusedFrames = 0;
        return &it->second;
    }
    setSize(pixelSize);
    TTF_SetFontWrappedAlign(font_, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // Rendered in white, so one texture serves every colour through the vertex tint. A wrap width
    // of 0 breaks lines only at newlines.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Texture t;
    t.width = rgba->w;
    t.height = rgba->h;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Surface rows can be padded: a pitch of 416 bytes is 104 pixels even if the image is 100
    // wide. The setting is global to the context, so it goes back to 0 below, or later uploads
    // would be read with the wrong row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering would blend in pixels from the opposite edge at the
    // border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &textures_.emplace(key, t).first->second;
}

// Call once a frame. get sets the count back to 0, so a text goes at the 241st call in a row
// without being asked for.
void TextCache::endFrame() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (++it->second.unusedFrames > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng

#pragma once
// How the window draws an image's sprite when the content ships no picture for it: a shape and a
// colour by sprite name, from content/sprites.json (docs/window.md). A name ending in "*" covers
// every sprite that starts with what comes before it; an exact name wins over a pattern, a longer
// pattern over a shorter one. A sprite the table does not know is a plain rectangle.
// The image's own colour multiplies the sprite's.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Content;

// The icons are drawn from simple shapes too: a coin (a rimmed disc), a brick (a block with mortar
// lines), a missile (body, nose and fins, pointing up), a video (a box with a play mark) and a boss
// (a horned head with angry eyes and teeth).
enum class SpriteShape { Rect, Rounded, Circle, Star, Coin, Brick, Missile, Video, Boss };

struct SpriteLook {
    SpriteShape shape = SpriteShape::Rect;
    Color color;
};

class SpriteTable {
public:
    static constexpr const char* kFile = "sprites.json";

    // Throws ContentError, with the file and the JSON path, for a malformed table; no file is an
    // empty table.
    static SpriteTable load(Content& content);

    SpriteLook look(const std::string& sprite) const;
    size_t size() const { return looks_.size(); }

private:
    std::map<std::string, SpriteLook> looks_;     // exact names
    std::map<std::string, SpriteLook> patterns_;  // prefixes
};

}  // namespace eng

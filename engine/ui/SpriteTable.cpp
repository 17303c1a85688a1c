/*
 * Reads the sprite looks from JSON into two maps, one of exact names and one of prefixes, and
 * answers lookups from them. A lookup needs no file access, and copies of the looks are returned,
 * so callers cannot alter the table.
 */
#include "engine/ui/SpriteTable.h"

#include "engine/content/Content.h"

namespace eng {

SpriteTable SpriteTable::load(Content& content) {
    SpriteTable t;
    if (!content.exists(kFile)) return t;
    const ContentNode sprites = content.load(kFile)["sprites"];
    for (const std::string& name : sprites.keys()) {
        const ContentNode n = sprites[name];
        SpriteLook look;
        const std::string shape = n.getString("shape", "rect");
        if (shape == "rounded") look.shape = SpriteShape::Rounded;
        else if (shape == "circle") look.shape = SpriteShape::Circle;
        else if (shape == "star") look.shape = SpriteShape::Star;
        else if (shape == "coin") look.shape = SpriteShape::Coin;
        else if (shape == "brick") look.shape = SpriteShape::Brick;
        else if (shape == "missile") look.shape = SpriteShape::Missile;
        else if (shape == "video") look.shape = SpriteShape::Video;
        else if (shape == "boss") look.shape = SpriteShape::Boss;
        else if (shape != "rect")
            n["shape"].fail("is \"" + shape + "\"; expected rect, rounded, circle, star, coin, brick, missile, video or boss");
        if (n.has("color")) look.color = n["color"].asColor();
        // A bare "*" would leave an empty prefix that matches every sprite. An empty name must be
        // stopped here too, since back() below needs a character.
        if (name.empty() || name == "*") n.fail("needs a sprite name or a prefix before \"*\"");
        // The star is cut off, so "coin_*" is stored as "coin_" and can be compared with
        // starts_with directly.
        if (name.back() == '*') t.patterns_[name.substr(0, name.size() - 1)] = look;
        else t.looks_[name] = look;
    }
    return t;
}

SpriteLook SpriteTable::look(const std::string& sprite) const {
    if (auto it = looks_.find(sprite); it != looks_.end()) return it->second;
    const SpriteLook* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, look] : patterns_) {
        // The map is sorted by text and not by length, so every prefix is tried: for "coin_big_1",
        // "coin_big_" replaces "coin_".
        if (sprite.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
            best = &look;
            bestLength = prefix.size();
        }
    }
    return best ? *best : SpriteLook{};
}

}  // namespace eng

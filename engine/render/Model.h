#pragma once
// A model made of simple shapes, each with its own place, turn, size and colour; authored in
// content/models/*.json (see docs/content-models.md), never in mesh files. Sizes are full extents
// in the part's own axes: a box of size 1 is the unit cube; a sphere's size is its diameter on each
// axis; cylinders, cones and capsules stand along y (a cone's tip up, a capsule's height includes
// its caps); a quad lies in the xy plane facing -z; a bevelled box is a box with rounded edges; a
// wedge is a ramp, its top edge along the back (-z) and its slope facing +z and up.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ContentNode;

enum class Shape { Box, Cylinder, Cone, Sphere, Quad, Capsule, BevelBox, Wedge };
inline constexpr size_t kShapeCount = 8;

const char* shapeName(Shape shape);
std::optional<Shape> shapeFromName(std::string_view name);

// A pattern of our own painted over a part's colour where it faces up, in world space so that
// neighbouring parts join: grounds of grass, sand or tarmac.
enum class Pattern { None, Grass, Sand, Tarmac };

struct ModelPart {
    Shape shape = Shape::Box;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 size{1, 1, 1};
    Color color;
    int slot = 0;  // the renderer's material slot that tints it
    Pattern pattern = Pattern::None;
};

struct ModelBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 size() const { return max - min; }
    Vec3 center() const { return (min + max) * 0.5f; }
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    // Drawn instead of the parts when the model is farther than farDistance from the eye, so a
    // thousand far missiles cost what a few near ones do; none: the parts at every distance.
    std::vector<ModelPart> farParts;
    float farDistance = 0;
    // The nearest so many keep their parts at any distance, so a swarm of a few dozen looks the
    // same near or far and only a crowd turns to far parts; 0: none.
    int farKeep = 0;
    bool castsShadow = true;  // clouds and grounds do not

    // The box around every part, in the model's axes.
    ModelBounds bounds() const;

    // Throws ContentError, naming the file and JSON path, for anything malformed.
    static Model fromContent(const ContentNode& node, std::string name);
};

// For each model seen at its distance from the eye, whether it is drawn with its far parts: past
// its far distance, and, for a model that keeps some, not among the nearest so many of it beyond.
std::vector<bool> drawnFar(const std::vector<std::pair<const Model*, float>>& seen);

}  // namespace eng

#pragma once
// A model made of simple shapes, each with its own place, turn, size and colour; authored in
// content/models/*.json (see docs/content-models.md), never in mesh files. Sizes are full extents
// in the part's own axes: a box of size 1 is the unit cube; a sphere's size is its diameter on each
// axis; cylinders, cones and capsules stand along y (a cone's tip up, a capsule's height includes
// its caps); a quad lies in the xy plane facing -z.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ContentNode;

enum class Shape { Box, Cylinder, Cone, Sphere, Quad, Capsule };

const char* shapeName(Shape shape);
std::optional<Shape> shapeFromName(std::string_view name);

struct ModelPart {
    Shape shape = Shape::Box;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 size{1, 1, 1};
    Color color;
    int slot = 0;  // the renderer's material slot that tints it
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

    // The box around every part, in the model's axes.
    ModelBounds bounds() const;

    // Throws ContentError, naming the file and JSON path, for anything malformed.
    static Model fromContent(const ContentNode& node, std::string name);
};

}  // namespace eng

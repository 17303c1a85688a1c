#pragma once
// The triangles of each shape a model is made of, in the shape's own unit size (see Model.h), made
// on the CPU so the window only uploads them. Corners shared by several triangles with the same
// normal are stored once; round shapes and the bevelled box have smooth normals, the box, the wedge
// and the quad flat ones. The far detail has fewer segments around round shapes, for objects drawn
// a few pixels tall. A capsule's mesh is the upper half of a sphere, its cap: the window draws a
// capsule as a cylinder and two of them, so its caps stay round whatever its proportions.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Model.h"

namespace eng {

enum class MeshDetail { Near, Far };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three a triangle; the window draws both sides
    size_t triangles() const { return indices.size() / 3; }
};

ShapeMesh shapeMesh(Shape shape, MeshDetail detail = MeshDetail::Near);

// The bevel of a bevelled box, as a share of each side of its unit size.
inline constexpr float kBevel = 0.12f;

}  // namespace eng

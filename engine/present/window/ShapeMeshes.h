#pragma once
// One mesh on the GPU for each shape a model is made of, in the shape's own unit size (see
// engine/render/Model.h): positions and normals in game space. A capsule is drawn as a cylinder
// and two spheres, so that its caps stay round whatever its proportions.
#include <array>

#include "engine/present/window/Gl.h"
#include "engine/render/Model.h"

namespace eng {

class ShapeMeshes {
public:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei vertices = 0;
    };

    ShapeMeshes();
    ~ShapeMeshes();
    ShapeMeshes(const ShapeMeshes&) = delete;
    ShapeMeshes& operator=(const ShapeMeshes&) = delete;

    // Box, Cylinder, Cone, Sphere and Quad; a capsule is not one mesh.
    const Mesh& mesh(Shape shape) const { return meshes_[static_cast<size_t>(shape)]; }

private:
    std::array<Mesh, 6> meshes_{};
};

}  // namespace eng

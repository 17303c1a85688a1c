#pragma once
// One mesh on the GPU for each shape a model is made of, in the shape's own unit size (see
// engine/render/Model.h): indexed positions and normals in game space. Every mesh reads its
// instances (model matrix, normal matrix, colour) from one shared buffer, so all the parts of one
// shape in a frame are drawn in one call. A capsule is drawn as a cylinder and two domes (the
// capsule's mesh is the upper half of a sphere), so that its caps stay round whatever its
// proportions.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/present/window/Gl.h"
#include "engine/render/Model.h"

namespace eng {

class ShapeMeshes {
public:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei indices = 0;
    };
    // What each drawn part hands the shaders, in attribute order.
    struct Instance {
        glm::mat4 model;
        glm::vec4 normal[3];  // the normal matrix's columns (w unused)
        Color color;
    };

    ShapeMeshes();
    ~ShapeMeshes();
    ShapeMeshes(const ShapeMeshes&) = delete;
    ShapeMeshes& operator=(const ShapeMeshes&) = delete;

    // Box, Cylinder, Cone, Sphere and Quad; Capsule gives the dome of a capsule's cap.
    const Mesh& mesh(Shape shape) const { return meshes_[static_cast<size_t>(shape)]; }
    // Draws every instance with this shape's mesh.
    void draw(Shape shape, const std::vector<Instance>& instances);

private:
    std::array<Mesh, 6> meshes_{};
    GLuint instanceBuffer_ = 0;
};

}  // namespace eng

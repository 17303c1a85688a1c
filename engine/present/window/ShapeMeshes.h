#pragma once
// One mesh on the GPU for each shape a model is made of and each detail (engine/render/ShapeMesh.h).
// Every mesh reads its instances (model matrix, normal matrix, colour) from its own buffer, so all
// the parts of one shape in a frame are drawn in one call, in the shadow pass and then the lit one.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/present/window/Gl.h"
#include "engine/render/Model.h"
#include "engine/render/ShapeMesh.h"

namespace eng {

class ShapeMeshes {
public:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLuint instances = 0;  // this mesh's own instance buffer, so a pass can draw it again
        GLsizei indices = 0;
    };
    // What each drawn part hands the shaders, in attribute order.
    struct Instance {
        glm::mat4 model;
        glm::vec4 normal[3];  // the normal matrix's columns; the first's w is the part's pattern
        Color color;
    };

    ShapeMeshes();
    ~ShapeMeshes();
    ShapeMeshes(const ShapeMeshes&) = delete;
    ShapeMeshes& operator=(const ShapeMeshes&) = delete;

    // Each shape has a mesh in each list: near and far detail, and near again for patterned parts,
    // which another program draws.
    static constexpr size_t kNear = 0, kFar = 1, kPatterned = 2, kLists = 3;
    // Hands the mesh of a list its instances for this pass.
    void fill(Shape shape, size_t list, const std::vector<Instance>& instances);
    // Draws the first count instances filled last.
    void draw(Shape shape, size_t list, GLsizei count);

private:
    std::array<std::array<Mesh, kShapeCount>, kLists> meshes_{};
};

}  // namespace eng

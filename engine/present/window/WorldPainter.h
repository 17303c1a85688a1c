#pragma once
// Draws the scene as the main camera sees it, in this order: the sky (its colour fading into the
// fog's toward the horizon), every visible renderer's model lit by the sun (its shadows from a
// shadow map around the view) and the ambient light, rimmed and faded by the linear fog (opaque
// parts first, then see-through ones), then the trails, the particles as camera-facing discs
// (colour and size over lifetime applied) and the world labels (far first, faded with depth, at
// least their least screen height, and none where the HUD draws: engine/present/WorldLabels.h).
// It owns the shape meshes and the lit program; the sprite batch and the texts are shared.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/present/window/Gl.h"
#include "engine/present/window/ShapeMeshes.h"

namespace eng {

class Camera;
class Engine;
class Renderer;
class SpriteBatch;
class TextCache;
struct ModelPart;

class WorldPainter {
public:
    WorldPainter(SpriteBatch& batch, TextCache& texts);
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    // Draws into the current framebuffer of this size; without a camera only the sky.
    void draw(Engine& engine, int width, int height);
    int lastDrawCalls() const { return drawCalls_; }
    int lastParts() const { return parts_; }  // shapes drawn, a capsule counting three

private:
    void drawSky(Engine& engine, int width, int height, const Camera* camera);
    void collect(Engine& engine, bool seeThrough);
    bool drawShadows(const Vec3& lightDir);  // false: no shadow map this frame
    void drawCollected();
    void drawPart(const glm::mat4& world, const ModelPart& part, const Color& tint, MeshDetail detail, bool casts);
    void drawMesh(Shape shape, MeshDetail detail, const glm::mat4& model, const Color& color, float pattern, bool casts);
    void drawTrails(Engine& engine);
    void drawParticles(Engine& engine);
    void drawLabels(Engine& engine);

    // The lit shaders' program and its uniforms: one plain, one with the ground patterns, one
    // shading far parts at their corners.
    struct LitProgram {
        LitProgram(const std::string& vertex, const std::string& fragment);
        GLuint id = 0;
        GLint viewProjection = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogRange = -1, fogOn = -1,
              eye = -1, lightViewProjection = -1, shadowOn = -1, rimColor = -1;
    };

    SpriteBatch& batch_;
    TextCache& texts_;
    ShapeMeshes meshes_;
    std::array<LitProgram, 3> lit_;
    GLuint shadowProgram_ = 0, shadowTexture_ = 0, shadowFramebuffer_ = 0;
    GLint uShadowViewProjection_ = -1;
    bool shadowReady_ = false;
    float fogEnd_ = 0;  // this frame's, 0 without fog
    glm::mat4 lightViewProjection_{1};
    // This pass's parts by list (near, far, patterned) and shape, the shadow casters first in each.
    std::array<std::array<std::vector<ShapeMeshes::Instance>, kShapeCount>, ShapeMeshes::kLists> instances_;
    std::array<std::array<size_t, kShapeCount>, ShapeMeshes::kLists> casters_{};
    glm::mat4 viewProjection_{1};
    Vec3 eye_{0, 0, 0}, right_{1, 0, 0}, up_{0, 1, 0}, forward_{0, 0, 1};
    int drawCalls_ = 0;
    int parts_ = 0;
    Engine* measuring_ = nullptr;  // whose label pass measures with our texts
};

}  // namespace eng

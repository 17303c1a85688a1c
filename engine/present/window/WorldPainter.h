#pragma once
// Draws the scene as the main camera sees it, in this order: the sky (its colour fading into the
// fog's toward the horizon), every visible renderer's model lit by the sun (its shadows from a
// shadow map around the view) and the ambient light, rimmed and faded by the linear fog (opaque
// parts first, then see-through ones), then the trails, the particles as camera-facing discs
// (colour and size over lifetime applied) and the world labels (far first, faded with depth, at
// least their least screen height, and none where the HUD draws: engine/present/WorldLabels.h).
// It owns the shape meshes and the lit program; the sprite batch and the texts are shared.
#include <array>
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

    SpriteBatch& batch_;
    TextCache& texts_;
    ShapeMeshes meshes_;
    GLuint program_ = 0;
    GLint uViewProjection_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uFogColor_ = -1, uFogRange_ = -1,
          uFogOn_ = -1, uEye_ = -1, uLightViewProjection_ = -1, uShadowOn_ = -1, uShadowTexel_ = -1, uRimColor_ = -1;
    GLuint shadowProgram_ = 0, shadowTexture_ = 0, shadowFramebuffer_ = 0;
    GLint uShadowViewProjection_ = -1;
    bool shadowReady_ = false;
    glm::mat4 lightViewProjection_{1};
    // This pass's parts by detail and shape, the shadow casters first in each list.
    std::array<std::array<std::vector<ShapeMeshes::Instance>, kShapeCount>, 2> instances_;
    std::array<std::array<size_t, kShapeCount>, 2> casters_{};
    glm::mat4 viewProjection_{1};
    Vec3 eye_{0, 0, 0}, right_{1, 0, 0}, up_{0, 1, 0}, forward_{0, 0, 1};
    int drawCalls_ = 0;
    int parts_ = 0;
    Engine* measuring_ = nullptr;  // whose label pass measures with our texts
};

}  // namespace eng

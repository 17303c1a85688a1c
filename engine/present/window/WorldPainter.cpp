/*
 * Draws the world into the bound framebuffer: the sky first, then the models' parts, then trails,
 * particles and labels as one batch. draw() stores the camera's matrix, eye and axes, which the
 * later steps read, so it sets them before calling any of those steps. Parts travel through
 * collect(), drawPart() and drawMesh() into instance lists by detail level and shape, and
 * drawCollected() draws whatever the lists then hold. The lists are filled twice a frame, for
 * opaque and for see-through parts, and drawShadows() has to run between the first filling and the
 * first drawing.
 */
#include "engine/present/window/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/present/ShaderLooks.h"
#include "engine/present/ViewSpace.h"
#include "engine/present/WorldLabels.h"
#include "engine/present/window/SpriteBatch.h"
#include "engine/present/window/TextCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {

// Each instance brings its own matrices: the model matrix takes locations 2 to 5 and the normal
// matrix the three columns at 6 to 8. The pattern's number rides in the unused w of the first
// column; adding 0.5 before the cut to int rounds it, so 1.9999 still reads as 2. There is no
// version line here because stage() puts it in front.
const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 normal0;
layout(location = 7) in vec3 normal1;
layout(location = 8) in vec3 normal2;
layout(location = 9) in vec4 color;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vShadow;
flat out int vPattern;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(normal0.xyz, normal1, normal2) * normal;
    vColor = color;
    vPattern = int(normal0.w + 0.5);
    vShadow = (lightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = viewProjection * world;
})";

// Lambert light from the sun; a sky-and-ground ambient; a soft rim toward the sky so objects read
// against it; linear fog by distance. Shared by the stages below, as GLSL.
const char* kShading = R"(
uniform vec3 lightDir;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 fogColor;
uniform vec2 fogRange;
uniform bool fogOn;
uniform vec3 eye;
uniform vec3 rimColor;
vec3 shade(vec3 n, vec3 world, vec3 base, float seen) {
    vec3 toEye = normalize(eye - world);
    if (dot(n, toEye) < 0.0) n = -n;  // the inside of an open shape
    float facing = dot(n, -lightDir);
    float sun = max(facing, 0.0) * (facing > 0.0 ? seen : 1.0);
    float sky = 0.75 + 0.25 * n.y;
    vec3 lit = base * (ambient * sky + lightColor * sun);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    lit += rimColor * edge * edge * edge * (0.25 + 0.25 * max(n.y, 0.0));
    if (fogOn) {
        float f = clamp((distance(world, eye) - fogRange.x) / max(fogRange.y - fogRange.x, 0.001), 0.0, 1.0);
        lit = mix(lit, fogColor, f);
    }
    return lit;
})";

// Per pixel. The grounds are drawn by a program of their own, with their patterns and the shadows
// cast on them: the software renderer would work both out for every pixel of every part.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vShadow;
flat in int vPattern;
uniform bool shadowOn;
uniform sampler2DShadow shadowMap;
out vec4 fragColor;
#ifdef PATTERNS
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
vec3 pattern(vec3 base, vec2 p) {
    if (vPattern == 1) {  // grass: patches, blades and mown stripes
        float patches = noise(p * 0.12) * 0.6 + noise(p * 0.5) * 0.4;
        float blades = noise(p * 3.1);
        float stripes = step(0.5, fract(p.x * 0.05));
        return base * (0.78 + 0.3 * patches + 0.12 * blades + 0.06 * stripes);
    }
    if (vPattern == 2) {  // sand: ripples bent by noise, and grains
        float ripple = sin(p.x * 1.6 + noise(p * 0.25) * 6.0) * 0.5 + 0.5;
        return base * (0.86 + 0.1 * ripple + 0.1 * noise(p * 4.0) + 0.06 * noise(p * 0.08));
    }
    if (vPattern == 3) {  // tarmac: grit, worn patches and dashed lines along z
        float grit = noise(p * 5.0) * 0.5 + noise(p * 11.0) * 0.5;
        float worn = noise(p * 0.07);
        float line = step(abs(fract(p.x / 12.0) - 0.5), 0.012) * step(0.45, fract(p.y / 8.0));
        return mix(base * (0.82 + 0.14 * grit + 0.12 * worn), vec3(0.92, 0.9, 0.8), line);
    }
    return base;
}
#endif
#ifdef PATTERNS
float lightSeen() {
    if (!shadowOn || any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    // One look-up: the linear filter compares the four nearest texels and blends them.
    // A shadow keeps some of the sun, as the sky's light fills it.
    return mix(0.35, 1.0, texture(shadowMap, vec3(vShadow.xy, vShadow.z - 0.0025)));
}
#else
float lightSeen() { return 1.0; }
#endif
void main() {
#ifdef PATTERNS
    vec3 base = pattern(vColor.rgb, vWorld.xz);
#else
    vec3 base = vColor.rgb;
#endif
    fragColor = vec4(shade(normalize(vNormal), vWorld, base, lightSeen()), vColor.a);
})";

// Far parts, a few pixels tall: shaded at their corners, each pixel only blends between them.
const char* kFarVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 normal0;
layout(location = 7) in vec3 normal1;
layout(location = 8) in vec3 normal2;
layout(location = 9) in vec4 color;
uniform mat4 viewProjection;
out vec4 vLit;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vLit = vec4(shade(normalize(mat3(normal0.xyz, normal1, normal2) * normal), world.xyz, color.rgb, 1.0), color.a);
    gl_Position = viewProjection * world;
})";

// The light is already in vLit, so stage() builds this one without the shading and puts the
// shading in the far vertex stage instead.
const char* kFarFragment = R"(
in vec4 vLit;
out vec4 fragColor;
void main() { fragColor = vLit; })";

// Uses locations 0 and 2 as the lit stages do, so the same mesh and instance buffers serve both
// passes. It carries its own version line because it does not go through stage().
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * model * vec4(position, 1.0); })";

// Empty on purpose: the depth is written without it, and the shadow framebuffer has no colour to
// fill.
const char* kShadowFragment = R"(#version 330 core
void main() {})";

constexpr int kShadowSize = 1024;          // texels on a side of the shadow map
constexpr float kShadowAhead = 50;         // the shadowed square's centre, this far along the view...
constexpr float kShadowFarthest = 600;     // ...or where the view meets the ground, up to this far
constexpr float kShadowReach = 40;         // its half side, in world units, at least...
// The share takes over once the centre is more than 80 units ahead: at 200 the half side is 100,
// at the farthest 600 it is 300. The texels grow with it, so distant shadows are coarser.
constexpr float kShadowReachShare = 0.5f;  // ...or this share of the distance to its centre

constexpr float kLabelPixels = 64;  // labels are rendered at this size and scaled into the world

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color lerp(const Color& a, const Color& b, float t) {
    return {math::lerp(a.r, b.r, t), math::lerp(a.g, b.g, t), math::lerp(a.b, b.b, t), math::lerp(a.a, b.a, t)};
}

// The first that applies wins: a skybox material that has a colour, then the fog's colour, then a
// fixed light blue. draw() uses the same answer for the rim light, so the sky and the edges of
// objects stay matched.
Color skyColor(RenderSettings& settings) {
    if (const auto& sky = settings.skybox(); sky && sky->hasProperty(Material::kColor)) return sky->color();
    if (settings.fog().enabled) return settings.fog().color;
    return {0.5f, 0.72f, 0.95f, 1};
}

}  // namespace

// Looks up one set of names in all three programs, though not each of them uses every name: the
// far one has no shadow map, for instance. GL ignores a value set to location -1, so draw() can
// set them all in one loop.
WorldPainter::LitProgram::LitProgram(const std::string& vertex, const std::string& fragment) {
    id = gl::program(vertex.c_str(), fragment.c_str());
    viewProjection = gl::uniform(id, "viewProjection");
    lightDir = gl::uniform(id, "lightDir");
    lightColor = gl::uniform(id, "lightColor");
    ambient = gl::uniform(id, "ambient");
    fogColor = gl::uniform(id, "fogColor");
    fogRange = gl::uniform(id, "fogRange");
    fogOn = gl::uniform(id, "fogOn");
    eye = gl::uniform(id, "eye");
    lightViewProjection = gl::uniform(id, "lightViewProjection");
    shadowOn = gl::uniform(id, "shadowOn");
    rimColor = gl::uniform(id, "rimColor");
    // A sampler's unit belongs to the program and can be set only while that program is in use.
    // Unit 0 is where draw() binds the shadow map, so setting it once here is enough.
    glUseProgram(id);
    glUniform1i(gl::uniform(id, "shadowMap"), 0);
}

namespace {
// A stage's source: the version, what it defines, the shading, then its own.
std::string stage(const char* own, bool shading, const char* defines = "") {
    // The order matters: GLSL wants the version line first, the defines must precede the #ifdef
    // blocks they switch, and shade() must be declared before the stage's own code calls it.
    return std::string("#version 330 core\n") + defines + (shading ? kShading : "") + own;
}
}  // namespace

// Needs a current GL context. The order of the three programs is fixed: 0 is the plain one, 1 the
// patterned one that also receives shadows, 2 the far one; drawCollected() picks them by these
// indices.
WorldPainter::WorldPainter(SpriteBatch& batch, TextCache& texts)
    : batch_(batch),
      texts_(texts),
      lit_{LitProgram(stage(kLitVertex, false), stage(kLitFragment, true)),
           LitProgram(stage(kLitVertex, false), stage(kLitFragment, true, "#define PATTERNS\n")),
           LitProgram(stage(kFarVertex, true), stage(kFarFragment, false))} {
    shadowProgram_ = gl::program(kShadowVertex, kShadowFragment);
    uShadowViewProjection_ = gl::uniform(shadowProgram_, "lightViewProjection");
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Storage only: the null pointer leaves the texels undefined until the shadow pass clears
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the comparison on, a look-up through sampler2DShadow gives the share of texels that
    // pass instead of a depth: 1 where the point is no farther from the light than the stored
    // depth, 0 behind it, and values between from the linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has a depth attachment alone. With a colour buffer still named for drawing
    // or reading, GL 3.3 would call it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // A driver that refuses the framebuffer costs only the shadows: drawShadows() then returns
    // false at once and the rest of the frame is drawn as usual.
    shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

WorldPainter::~WorldPainter() {
    // The pass still holds the measure that drawLabels() gave it, which reaches into the text
    // cache; it is taken back so it cannot be called once the cache is gone. The engine must
    // therefore still be alive when the painter is destroyed.
    if (measuring_)
        if (auto* pass = measuring_->findModule<WorldLabelPass>()) pass->setMeasure(nullptr);
    // The GL context must still be current here.
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteProgram(shadowProgram_);
    for (const LitProgram& p : lit_) glDeleteProgram(p.id);
}

// The sky fades from its colour overhead to the fog's at the horizon; below the horizon is the
// fog's colour, so a world that ends short of the horizon melts into the haze.
void WorldPainter::drawSky(Engine& engine, int width, int height, const Camera* camera) {
    RenderSettings& settings = engine.module<RenderSettings>();
    const Color top = skyColor(settings);
    // Without fog the horizon is the sky's colour washed out; high up it deepens.
    const Color horizon = settings.fog().enabled ? settings.fog().color : lerp(top, {1, 1, 1, 1}, 0.4f);
    const Color zenith = lerp(top, {0.1f, 0.15f, 0.35f, 1}, 0.18f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // These starting values serve the case without a camera: the horizon lies on the bottom edge
    // and the fade fills the whole height.
    float horizonY = 0, fadeTop = h;  // pixels from the bottom
    if (camera) {
        // The horizon is found by projecting a point 1000 units ahead at the eye's own height. The
        // view direction is flattened for it, and below a length of 1e-4 it is too short to be
        // divided by, as when looking straight up or down.
        const Vec3 ahead{forward_.x, 0, forward_.z};
        const float flat = glm::length(ahead);
        const glm::vec4 p = viewProjection_ * glm::vec4(eye_ + (flat > 1e-4f ? ahead / flat : Vec3(0, 0, 1)) * 1000.0f, 1);
        // Looking straight down (or the horizon behind) puts the horizon above the screen; up, below it.
        const float ndc = flat > 1e-4f && p.w > 1e-6f ? p.y / p.w : (forward_.y < 0 ? 2.0f : -2.0f);
        // From -1..1 to pixels: with h = 1000, an ndc of 0 gives 500, so the fade ends at 1100.
        // The clamp holds the horizon within one screen height of the window, so an extreme
        // projection cannot throw the bands far off.
        horizonY = std::clamp((ndc + 1) * 0.5f * h, -h, 2 * h);
        fadeTop = horizonY + 0.6f * h;
    }
    // The sky is painted without a depth test since it lies behind everything; draw() turns the
    // test back on before the parts. Blending is for the sun's glow, whose discs are see-through.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.begin(glm::ortho(0.0f, w, 0.0f, h));
    batch_.setTexture(0);
    batch_.setRound(false);
    auto band = [&](float y0, float y1, const Color& c0, const Color& c1) {
        // Only the visible piece of the band is drawn, and one thinner than half a pixel is
        // dropped.
        const float a = std::clamp(y0, 0.0f, h), b = std::clamp(y1, 0.0f, h);
        if (b - a < 0.5f) return;
        const float span = std::max(y1 - y0, 1e-3f);
        // The colours are taken where the clipped edges fall in the full band, so cutting it does
        // not squeeze its gradient. A band from -100 to 100 is drawn from 0, and starts there with
        // the colour halfway between c0 and c1.
        const Color ca = lerp(c0, c1, (a - y0) / span), cb = lerp(c0, c1, (b - y0) / span);
        using V = SpriteBatch::Vertex;
        const V v0{{0, a, 0}, {0, 0}, ca}, v1{{w, a, 0}, {0, 0}, ca}, v2{{w, b, 0}, {0, 0}, cb}, v3{{0, b, 0}, {0, 0}, cb};
        batch_.triangle(v0, v1, v2);
        batch_.triangle(v0, v2, v3);
    };
    // Over half of the change from horizon to sky colour happens in the first 12% of the screen
    // height above the horizon, which keeps the haze low.
    const Color low = lerp(horizon, top, 0.55f);
    band(0, horizonY, horizon, horizon);
    band(horizonY, horizonY + 0.12f * h, horizon, low);
    band(horizonY + 0.12f * h, fadeTop, low, top);
    // Reaches at least the top edge, so no strip stays unpainted. With h = 1000 and fadeTop = 800
    // it would end at 1300, and the top of the screen shows 40% of the way to the zenith.
    band(fadeTop, std::max(fadeTop + 0.5f * h, h), top, zenith);
    // The sun's glow where the light comes from, when it is in view above the horizon.
    if (camera) {
        if (Light* sun = Light::sun(engine)) {
            // The light's direction is the way it travels, so the sun stands the opposite way.
            const Vec3 toSun = -glm::normalize(sun->direction());
            const glm::vec4 p = viewProjection_ * glm::vec4(eye_ + toSun * 1000.0f, 1);
            // A w that is not positive means the point is behind the eye, where the division would
            // mirror it into view.
            if (p.w > 1e-6f && toSun.y > 0) {
                const float x = (p.x / p.w + 1) * 0.5f * w, y = (p.y / p.w + 1) * 0.5f * h;
                batch_.setRound(true);
                // Four discs over one another, widest first, so the glow builds up toward the
                // middle. Radii are shares of the width: on 1000 pixels they are 300, 160, 70 and
                // 35.
                for (const auto& [radius, alpha] : {std::pair{0.3f, 0.12f}, {0.16f, 0.18f}, {0.07f, 0.35f}, {0.035f, 0.8f}}) {
                    const float r = radius * w;
                    batch_.quad({x - r, y - r, 0}, {x + r, y - r, 0}, {x + r, y + r, 0}, {x - r, y + r, 0},
                                {1, 0.97f, 0.86f, alpha});
                }
                batch_.setRound(false);
            }
        }
    }
    batch_.flush();
}

void WorldPainter::draw(Engine& engine, int width, int height) {
    // Both counts start anew each frame. The calls counted here are the mesh draws of the shadow
    // and lit passes; the batch's own are not added.
    drawCalls_ = 0;
    parts_ = 0;
    Camera* camera = Camera::main(engine);
    if (!camera) {
        drawSky(engine, width, height, nullptr);
        return;
    }
    // The height is raised to at least 1, so a window of no height does not divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // Set before drawSky(), which already projects the horizon and the sun with them; sorting,
    // shadows, trails and particles read them later in the frame.
    viewProjection_ = view::viewProjection(*camera, aspect);
    const Transform& t = camera->transform();
    eye_ = t.position();
    right_ = t.right();
    up_ = t.up();
    forward_ = t.forward();
    drawSky(engine, width, height, camera);

    RenderSettings& settings = engine.module<RenderSettings>();
    // Without a sun a dim grey light falls from above at a slant, so shapes still show their
    // sides.
    Vec3 lightDir{0.3f, -1, 0.4f}, lightColor{0.6f, 0.6f, 0.6f};
    if (Light* sun = Light::sun(engine)) {
        lightDir = sun->direction();
        lightColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    // The shader takes the dot product with this as a cosine, which holds only for a length of 1.
    lightDir = glm::normalize(lightDir);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque parts come first and write depth. This must precede drawShadows(), which finds the
    // grounds and the casters in these lists.
    collect(engine, false);
    // 0 stands for no fog, and drawShadows() then skips its fog test.
    fogEnd_ = settings.fog().enabled ? settings.fog().endDistance : 0;
    // Runs before the uniforms are set because it works out lightViewProjection_. When it returns
    // false that matrix may be left from an earlier frame, and shadowOn keeps the shader from
    // using it.
    const bool shadows = drawShadows(lightDir);
    const Color& a = settings.ambientLight;
    const Fog& fog = settings.fog();
    // The rim takes the sky's colour, so an edge against the sky melts into it instead of a dark line.
    const Color rim = skyColor(settings);
    // Uniforms belong to a program, so each of the three needs its own copy of the frame's values.
    for (const LitProgram& p : lit_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
        glUniform3f(p.ambient, a.r, a.g, a.b);
        glUniform1i(p.fogOn, fog.enabled ? 1 : 0);
        glUniform3f(p.fogColor, fog.color.r, fog.color.g, fog.color.b);
        glUniform2f(p.fogRange, fog.startDistance, fog.endDistance);
        glUniform3fv(p.eye, 1, glm::value_ptr(eye_));
        glUniform3f(p.rimColor, rim.r, rim.g, rim.b);
        glUniform1i(p.shadowOn, shadows ? 1 : 0);
        glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
    drawCollected();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through parts are still hidden by nearer opaque ones but leave no depth of their own, or
    // one drawn early could blot out what should show through it. Trails, particles and labels are
    // drawn in the same state.
    glDepthMask(GL_FALSE);
    // Refills the same lists, so the opaque parts must have been drawn by now.
    collect(engine, true);
    drawCollected();
    glBindTexture(GL_TEXTURE_2D, 0);

    batch_.begin(viewProjection_);
    drawTrails(engine);
    drawParticles(engine);
    drawLabels(engine);
    batch_.flush();
    // Depth writes go back on because glClear obeys the mask too: left off, a later clear of the
    // depth buffer would do nothing.
    glDepthMask(GL_TRUE);
}

void WorldPainter::collect(Engine& engine, bool seeThrough) {
    for (auto& level : instances_)
        for (auto& list : level) list.clear();
    // The counts go back to zero together with the lists, since each one marks a position in its
    // list.
    for (auto& level : casters_)
        for (size_t& n : level) n = 0;
    std::vector<Renderer*> renderers;
    // Kept in step with renderers: entry k of both, and of the answer from drawnFar(), is the same
    // renderer. A visible renderer must have a model, as it is dereferenced below.
    std::vector<std::pair<const Model*, float>> seen;
    for (Renderer* r : engine.findComponents<Renderer>()) {
        if (!r->isVisible()) continue;
        renderers.push_back(r);
        seen.emplace_back(r->model().get(), glm::length(r->transform().position() - eye_));
    }
    const std::vector<bool> far = drawnFar(seen);
    for (size_t k = 0; k < renderers.size(); ++k) {
        Renderer* r = renderers[k];
        const auto& slots = r->sharedMaterials();
        const Model& model = *r->model();
        const std::vector<ModelPart>& parts = far[k] ? model.farParts : model.parts;
        // One kept in full past its far distance still shows every part, with the far meshes.
        const bool beyond = !model.farParts.empty() && seen[k].second > model.farDistance;
        const MeshDetail detail = beyond ? MeshDetail::Far : MeshDetail::Near;
        // A see-through part casts no shadow either: the shadow pass runs before those are
        // collected.
        const glm::mat4 world = view::worldMatrix(r->transform());
        // Far parts cast none: a few pixels of shadow are not worth drawing a thousand times.
        const bool casts = !seeThrough && model.castsShadow && detail == MeshDetail::Near;
        for (const ModelPart& part : parts) {
            // A part names its slot; past the renderer's slots it takes the first, as a mesh does.
            const size_t slot = static_cast<size_t>(part.slot) < slots.size() ? static_cast<size_t>(part.slot) : 0;
            // A renderer without any slots ends up with no material.
            const Material* material = slot < slots.size() ? slots[slot].get() : nullptr;
            Color c = times(part.color, material ? material->color() : Color{});
            ModelPart scratch;
            const ModelPart* shaded = shadePart(material, part, scratch, c);
            // Splits the parts between the two passes by final alpha, so none is drawn twice:
            // 0.998 counts as opaque, 0.5 waits for the see-through pass, and 0.002 is drawn in
            // neither.
            if (!shaded || (c.a < 0.995f) != seeThrough || c.a <= 0.003f) continue;
            drawPart(world, *shaded, c, detail, casts);
        }
    }
    // Opaque parts nearest first, so the depth test spares the pixels behind them (the clouds
    // overlap a lot); see-through ones farthest first, so they blend in the right order.
    const Vec3 eye = eye_;
    // The fourth column of the matrix is the part's centre, so the distance is to the centre and
    // not to the nearest face.
    auto depth = [eye](const ShapeMeshes::Instance& i) { return glm::length(Vec3(i.model[3]) - eye); };
    for (size_t l = 0; l < instances_.size(); ++l) {
        for (size_t shape = 0; shape < kShapeCount; ++shape) {
            auto& list = instances_[l][shape];
            // The casters fill the front of the list and the two halves are sorted apart. With 5
            // instances of which 2 cast, sorting all 5 together could move a caster to the back,
            // and the shadow pass, which draws the first 2, would miss it.
            const auto split = list.begin() + static_cast<std::ptrdiff_t>(casters_[l][shape]);
            auto order = [&](auto from, auto to) {
                std::sort(from, to,
                          [&](const auto& x, const auto& y) { return seeThrough ? depth(x) > depth(y) : depth(x) < depth(y); });
            };
            order(list.begin(), split);
            order(split, list.end());
            // Filled once; the shadow pass and the lit pass draw from the same buffers.
            meshes_.fill(static_cast<Shape>(shape), l, list);
        }
    }
}

void WorldPainter::drawCollected() {
    for (size_t l = 0; l < instances_.size(); ++l) {
        // The patterned level takes program 1, the far level 2 and the near level 0, the order in
        // which the constructor built them.
        glUseProgram(lit_[l == ShapeMeshes::kPatterned ? 1 : l == ShapeMeshes::kFar ? 2 : 0].id);
        for (size_t shape = 0; shape < kShapeCount; ++shape) {
            const auto& list = instances_[l][shape];
            if (list.empty()) continue;
            meshes_.draw(static_cast<Shape>(shape), l, static_cast<GLsizei>(list.size()));
            ++drawCalls_;
        }
    }
}

// Casters are collected first in each shape's list, so the shadow pass draws only them. Shadows
// fall on the grounds alone, so without a ground in the frame (the track high over the clouds)
// there is no pass at all.
bool WorldPainter::drawShadows(const Vec3& lightDir) {
    if (!shadowReady_) return false;
    // The grounds' boxes in the world.
    std::vector<std::pair<Vec3, Vec3>> grounds;
    // Anything with a pattern counts as a ground, since those instances go to the patterned level
    // and only its program looks up shadows.
    for (const auto& list : instances_[ShapeMeshes::kPatterned]) {
        for (const ShapeMeshes::Instance& i : list) {
            Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (int c = 0; c < 8; ++c) {
                // The three low bits of c choose the corner of a cube from -0.5 to 0.5: c = 5 is
                // binary 101, so +x, -y, +z. The least and greatest of the eight corners make a
                // box along the world's axes, however the ground is turned.
                const Vec3 p = Vec3(i.model * glm::vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            grounds.emplace_back(lo, hi);
        }
    }
    // Centred where the view meets the ground below it, else a little ahead of the eye.
    float ahead = kShadowAhead, nearest = std::numeric_limits<float>::max();
    // A view less than about 3 degrees below level meets the ground too far off, or not at all,
    // and dividing by so small a slope would give huge distances.
    if (forward_.y < -0.05f) {
        for (const auto& [lo, hi] : grounds) {
            // The distance along the view to the height of the box's top: from 100 above it with
            // forward_.y = -0.5, that is 200. It counts only if positive and if the point lies
            // within the box's x and z; the nearest such ground wins.
            const float t = (eye_.y - hi.y) / -forward_.y;
            const Vec3 p = eye_ + forward_ * t;
            if (t > 0 && t < nearest && p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z) nearest = t;
        }
        if (nearest < std::numeric_limits<float>::max()) ahead = std::min(nearest, kShadowFarthest);
    }
    // A ground lost in the fog shows no shadow.
    if (fogEnd_ > 0 && ahead - kShadowReach > fogEnd_) return false;
    const Vec3 centre = eye_ + forward_ * ahead;
    // For a centre 200 ahead, reach is 100 and depth 400. The shadowed box runs that depth both
    // ways along the light, so casters high above the ground still fall inside it.
    const float reach = std::max(kShadowReach, ahead * kShadowReachShare), depth = 4 * reach;
    bool ground = false;
    // Measures from the centre to the closest point of each box. The factor 1.5 is a little over
    // the 1.41 from a square's centre to its corner, so a ground touching just a corner still
    // counts.
    for (const auto& [lo, hi] : grounds) ground = ground || glm::length(glm::clamp(centre, lo, hi) - centre) < reach * 1.5f;
    if (!ground) return false;
    // lookAt breaks down when up runs along the view, so a light close to vertical takes z as up.
    const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Looks from the world's origin, so this is a pure rotation that does not follow the camera;
    // the box's edges below do the moving.
    const glm::mat4 look = glm::lookAt(Vec3(0), lightDir, up);
    glm::vec4 c = look * glm::vec4(centre, 1);
    const float texel = 2 * reach / kShadowSize;
    // The centre is rounded down to whole texels, 80 / 1024 = 0.078 units at the smallest reach.
    // While the light and the reach hold still, the texels then stay put in the world and shadow
    // edges do not crawl as the camera moves.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // After lookAt the view runs along -z, so the centre's distance is -c.z, and the near and far
    // planes lie one depth before and behind it. A negative near plane is fine in an orthographic
    // projection.
    const glm::mat4 ortho = glm::ortho(c.x - reach, c.x + reach, c.y - reach, c.y + reach, -c.z - depth, -c.z + depth);
    lightViewProjection_ = ortho * look;
    // The frame's own target and viewport are kept and put back after the pass, as the frame need
    // not go to framebuffer 0 or fill the whole window.
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(uShadowViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    for (size_t l = 0; l < instances_.size(); ++l) {
        for (size_t shape = 0; shape < kShapeCount; ++shape) {
            // The first n instances are exactly the casters, by the order that drawMesh() and the
            // sort in collect() keep.
            const size_t n = casters_[l][shape];
            if (n == 0) continue;
            meshes_.draw(static_cast<Shape>(shape), l, static_cast<GLsizei>(n));
            ++drawCalls_;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

// Places the part in its model at scale 1 and leaves the size to each mesh, because a capsule's
// pieces need different scales. A capsule becomes up to three meshes; other shapes become one.
void WorldPainter::drawPart(const glm::mat4& world, const ModelPart& part, const Color& color, MeshDetail detail, bool casts) {
    const glm::mat4 placed = world * view::worldMatrix(part.position, math::fromEuler(part.rotation), Vec3(1));
    const float pattern = static_cast<float>(part.pattern);
    if (part.shape != Shape::Capsule) {
        drawMesh(part.shape, detail, placed * glm::scale(glm::mat4(1), part.size), color, pattern, casts);
        return;
    }
    // Domes of the capsule's width on both ends of a straight middle; the lower one mirrored.
    const float width = std::max(part.size.x, part.size.z);
    // size.y is the full height, domes included: a size of (1, 3, 1) gives a middle of 2 with the
    // domes placed at -1 and 1. One shorter than it is wide gets a middle of 0; drawMesh() drops
    // the flat cylinder and both domes sit at the centre.
    const float middle = std::max(part.size.y - width, 0.0f);
    drawMesh(Shape::Cylinder, detail, placed * glm::scale(glm::mat4(1), {part.size.x, middle, part.size.z}), color, pattern,
             casts);
    for (float end : {-1.0f, 1.0f}) {
        const glm::mat4 cap = glm::translate(placed, {0, end * middle / 2, 0});
        drawMesh(Shape::Capsule, detail, cap * glm::scale(glm::mat4(1), {part.size.x, end * width, part.size.z}), color, pattern,
                 casts);
    }
}

void WorldPainter::drawMesh(Shape shape, MeshDetail detail, const glm::mat4& model, const Color& color, float pattern,
                            bool casts) {
    // A part flattened to nothing (a capsule with no straight middle, a pop-in at scale 0) covers no
    // pixel, and its normal matrix would divide by a zero determinant.
    const float det = glm::determinant(glm::mat3(model));
    // The test takes the absolute value because the mirrored lower dome has a negative
    // determinant. Written as a negated comparison, it also drops a matrix that holds NaN, for
    // which every comparison is false.
    if (!(std::abs(det) > 1e-12f)) return;
    // The inverse transpose keeps normals square to the surface under uneven scale, where the
    // plain matrix would tilt them. Their length is mended in the shader.
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
    // The pattern decides before the distance, so a far ground still gets its pattern and its
    // shadows.
    const size_t l = pattern > 0 ? ShapeMeshes::kPatterned : detail == MeshDetail::Far ? ShapeMeshes::kFar : ShapeMeshes::kNear;
    auto& list = instances_[l][static_cast<size_t>(shape)];
    size_t& casters = casters_[l][static_cast<size_t>(shape)];
    list.push_back({model, {glm::vec4(n[0], pattern), glm::vec4(n[1], 0), glm::vec4(n[2], 0)}, color});
    // The count is also the index of the first instance that casts nothing. With [A, B, x] and 2
    // casters, adding D gives [A, B, x, D], the swap [A, B, D, x], and the count becomes 3. The
    // order is otherwise free, as collect() sorts afterwards.
    if (casts) {
        // Keep the casters at the front: swap the new one in behind the last caster.
        std::swap(list[casters], list.back());
        ++casters;
    }
    // Counts meshes and not model parts, so a capsule can add three; both passes add to it.
    ++parts_;
}

void WorldPainter::drawTrails(Engine& engine) {
    const double now = engine.time().time;
    batch_.setTexture(0);
    batch_.setRound(false);
    for (TrailRenderer* trail : engine.module<RenderSystem>().trails()) {
        // A trail whose time is not positive is skipped, as the ages below divide by it.
        if (!trail->isActiveAndEnabled() || trail->time <= 0) continue;
        const auto& points = trail->points();
        if (points.size() < 2) continue;
        // Gives half the ribbon's width and its colour at point i. The offset is square to both
        // the segment and the line to the eye, so the flat ribbon turns its face to the camera.
        auto side = [&](size_t i, Vec3 along) {
            // The subtraction is done in double before the cast to float, so ages stay exact after
            // long play. A point laid 0.5 seconds ago on a trail of 2 seconds has age 0.25.
            const float age = math::clamp01(static_cast<float>((now - points[i].laid) / trail->time));
            const float width = math::lerp(trail->startWidth, trail->endWidth, age);
            Vec3 s = glm::cross(along, eye_ - points[i].position);
            const float len = glm::length(s);
            // Looking straight along the segment leaves no sideways direction; the width becomes
            // zero instead of a division by zero.
            s = len > 1e-6f ? s / len * (width * 0.5f) : Vec3(0);
            return std::make_pair(s, lerp(trail->startColor, trail->endColor, age));
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec3 p0 = points[i].position, p1 = points[i + 1].position;
            const Vec3 along = p1 - p0;
            // Two points on the same spot have no direction to build a ribbon from.
            if (glm::length(along) < 1e-6f) continue;
            const auto [s0, c0] = side(i, along);
            const auto [s1, c1] = side(i + 1, along);
            using V = SpriteBatch::Vertex;
            const V a{p0 - s0, {0, 0}, c0}, b{p0 + s0, {0, 0}, c0}, c{p1 + s1, {0, 0}, c1}, d{p1 - s1, {0, 0}, c1};
            batch_.triangle(a, b, c);
            batch_.triangle(a, c, d);
        }
    }
}

void WorldPainter::drawParticles(Engine& engine) {
    batch_.setTexture(0);
    batch_.setRound(true);
    for (ParticleSystem* system : engine.module<RenderSystem>().particleSystems()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const Particle& p : system->particles()) {
            const Vec3 at = system->worldPosition(p);
            const float half = system->currentSize(p) * 0.5f;
            // The camera's own right and up span the quad, so a particle faces the screen
            // whichever way its system is turned.
            const Vec3 r = right_ * half, u = up_ * half;
            batch_.quad(at - r - u, at + r - u, at + r + u, at - r + u, system->currentColor(p));
        }
    }
    // Labels follow in the same batch and need their full rectangles.
    batch_.setRound(false);
}

void WorldPainter::drawLabels(Engine& engine) {
    // The lambda is handed on in the measure below and outlives this call, so it takes the cache
    // itself and not the painter.
    TextCache& texts = texts_;
    auto textureOf = [&texts](const TextLabel& label) {
        const TextCache::Align align = label.alignment == TextAlignment::Left    ? TextCache::Align::Left
                                       : label.alignment == TextAlignment::Right ? TextCache::Align::Right
                                                                                 : TextCache::Align::Center;
        return texts.get(label.text(), static_cast<int>(kLabelPixels), 0, align);
    };
    // The pass measures texts as they are drawn here, from the next present step on.
    WorldLabelPass& pass = engine.module<WorldLabelPass>();
    // Done once, at the first draw with a camera. Remembering the engine also tells the destructor
    // whose pass to clear.
    if (!measuring_) {
        measuring_ = &engine;
        pass.setMeasure([textureOf](const TextLabel& label) {
            // Gives the text's width for a height of 1, such as 4 for a texture of 256 by 64, or 0
            // when there is nothing to show.
            const TextCache::Texture* tex = textureOf(label);
            return tex && tex->height > 0 ? static_cast<float>(tex->width) / static_cast<float>(tex->height) : 0.0f;
        });
    }
    for (const LabelDraw& draw : pass.drawn()) {
        const TextLabel* label = draw.label;
        const TextCache::Texture* tex = textureOf(*label);
        // A label without a texture, or with one of no height, draws nothing.
        if (!tex || tex->height <= 0) continue;
        const Transform& t = label->transform();
        const Vec3 scale = t.lossyScale() * draw.place.scale;
        // The label's size is the world height of kLabelPixels pixels: at size 2 and scale 1, a
        // texture 128 pixels tall becomes 4 units. The width uses the same rule, so the letters
        // keep their proportions.
        const float h = label->size * scale.y * static_cast<float>(tex->height) / kLabelPixels;
        const float w = label->size * scale.x * static_cast<float>(tex->width) / kLabelPixels;
        // The label's position is the left edge, the right edge or the middle of the text, by its
        // alignment; in height the text is centred on it.
        const float left = label->alignment == TextAlignment::Left ? 0 : label->alignment == TextAlignment::Right ? -w : -w / 2;
        const Vec3 o = t.position(), r = t.right(), u = t.up();
        const Vec3 a = o + r * left - u * (h / 2), b = a + r * w, c = b + u * h, d = a + u * h;
        // The alpha comes from the pass alone and the label's own is not used, while the outline
        // below multiplies the two.
        const Color color{label->color.r, label->color.g, label->color.b, draw.alpha};
        batch_.setTexture(tex->id);
        if (label->outline) {
            const Color ring{label->outlineColor.r, label->outlineColor.g, label->outlineColor.b,
                             label->outlineColor.a * draw.alpha};
            // The outline is the same text drawn eight times, shifted by 6% of its height every 45
            // degrees. It goes in before the text itself, which then covers the middle.
            for (int k = 0; k < 8; ++k) {
                const float angle = glm::radians(45.0f * static_cast<float>(k));
                const Vec3 shift = (r * std::cos(angle) + u * std::sin(angle)) * (h * 0.06f);
                batch_.quad(a + shift, b + shift, c + shift, d + shift, ring, {0, 1, 1, 0});
            }
        }
        batch_.quad(a, b, c, d, color, {0, 1, 1, 0});
    }
    batch_.setTexture(0);
}

}  // namespace eng

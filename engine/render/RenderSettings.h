#pragma once
// The scene's sky and fog. Fog is linear: full colour from the end distance on, none before the
// start. Changes are recorded: "sky.set" with the material's name, "fog.set" with the whole fog.
// The settings outlast scene loads; a scene that wants its own sets them when it is built.
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace eng {

class Material;

struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float startDistance = 0;
    float endDistance = 300;
    bool operator==(const Fog&) const = default;

    // How much of the fog colour covers a point at this distance, 0..1.
    float amount(float distance) const;
};

class RenderSettings : public EngineModule {
public:
    explicit RenderSettings(Engine& engine) : EngineModule(engine) {}

    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    void setSkybox(std::shared_ptr<Material> material);

    const Fog& fog() const { return fog_; }
    void setFog(const Fog& fog);
    void setFogEnabled(bool on);
    void setFogColor(const Color& color);
    void setFogStartDistance(float distance);
    void setFogEndDistance(float distance);

    Color ambientLight{0.4f, 0.4f, 0.45f, 1};

private:
    std::shared_ptr<Material> skybox_;
    Fog fog_;
};

}  // namespace eng

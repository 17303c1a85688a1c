#pragma once
// A developer test panel for the base scene: sixteen toggles that switch one cost off at a time
// (lights, bases, buildings, materials, water, frame rate, shield, environment) to find what a
// slow device struggles with. Each press switches its test on (button tinted green) or off
// (white). It acts only with the developer setting on; players never have it.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Light;
class Material;
class Renderer;
class Slider;
}  // namespace eng

class checkmanager : public eng::Component {
    ENG_COMPONENT(checkmanager)
public:
    static constexpr int kToggles = 16;
    checkmanager();

    eng::Ref<eng::Light> DirLight;
    eng::Ref<eng::SceneObject> clbaseObj, plbaseObj;      // the opponent's and the player's base
    eng::Ref<eng::Component> clbaseScript, plbaseScript;  // their components
    std::vector<eng::Ref<eng::SceneObject>> baseBld;      // the base buildings
    std::vector<eng::Ref<eng::Renderer>> baseBldParts;    // every part of every building
    eng::Ref<eng::SceneObject> timer, UI, sheildObj, environObj;
    std::shared_ptr<eng::Material> Changemat, orgMat, cutOffMat;
    std::vector<eng::Ref<eng::SceneObject>> WaterObj;
    eng::Ref<eng::Slider> MatSlider;
    std::array<eng::Ref<eng::Image>, kToggles> HighLightColor;
    // Read by the base's buildings and the player base once they run in this scene.
    bool canCheckOff = false;
    bool StopAction = false;

    void LightGrey();
    void LightOff();
    void CLBaseObj();
    void PLBaseObj();
    void StopMatCk();
    void AllBuildings();
    void CLBaseScrp();
    void PLBaseScrp();
    void Timer();
    void PressUI();
    void StopActionToggle();
    void ChangeMat();
    void Water();
    void Target30();
    void ShieldBtn();
    void Envi();
    void UpdateSlider();

    bool isOn(int k) const { return k >= 0 && k < kToggles && pressed_[static_cast<size_t>(k)]; }
    bool writeState(nlohmann::ordered_json& out) const override;

private:
    // Flips test k and tints its button; false (and nothing changes) without the developer setting.
    bool toggle(int k);
    static void show(const eng::Ref<eng::SceneObject>& o, bool visible);
    std::array<bool, kToggles> pressed_{};
};

/*
 * Each test is an operation that first calls toggle, which checks the developer setting, flips the
 * entry in pressed_ and tints the button. The handler acts only if toggle returns true and then
 * sets the scene from isOn, so a second press undoes the first. A handler must use the same index
 * for both calls. UpdateSlider has no toggle and checks the setting itself.
 */
#include "game/run/checkmanager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

checkmanager::checkmanager() {
    auto& ops = operations();
    ENG_OP(ops, LightGrey);
    ENG_OP(ops, LightOff);
    ENG_OP(ops, CLBaseObj);
    ENG_OP(ops, PLBaseObj);
    ENG_OP(ops, StopMatCk);
    ENG_OP(ops, AllBuildings);
    ENG_OP(ops, CLBaseScrp);
    ENG_OP(ops, PLBaseScrp);
    ENG_OP(ops, Timer);
    ENG_OP(ops, PressUI);
    // Added by hand because the method is called StopActionToggle, the name StopAction being taken
    // by the flag it sets.
    ops.add("StopAction", this, &checkmanager::StopActionToggle);
    ENG_OP(ops, ChangeMat);
    ENG_OP(ops, Water);
    ENG_OP(ops, Target30);
    ENG_OP(ops, ShieldBtn);
    ENG_OP(ops, Envi);
    ENG_OP(ops, UpdateSlider);
}

bool checkmanager::toggle(int k) {
    if (!engine().developer()) return false;
    // k is not range checked here, unlike in isOn, so callers must pass 0 to kToggles - 1.
    auto& on = pressed_[static_cast<size_t>(k)];
    on = !on;
    if (eng::Image* button = HighLightColor[static_cast<size_t>(k)].get())
        button->color = on ? eng::Color{0, 1, 0, 1} : eng::Color{1, 1, 1, 1};
    return true;
}

void checkmanager::show(const eng::Ref<eng::SceneObject>& o, bool visible) {
    if (o) o->setActive(visible);
}

void checkmanager::LightGrey() {
    // toggle has to run first, since isOn then reads the new state: the first press gives grey,
    // the second white.
    if (toggle(0) && DirLight) DirLight->color = isOn(0) ? eng::Color{0.5f, 0.5f, 0.5f, 1} : eng::Color{1, 1, 1, 1};
}
void checkmanager::LightOff() {
    if (toggle(1) && DirLight) DirLight->setEnabled(!isOn(1));
}
void checkmanager::CLBaseObj() {
    if (toggle(2)) show(clbaseObj, !isOn(2));
}
void checkmanager::PLBaseObj() {
    if (toggle(3)) show(plbaseObj, !isOn(3));
}
void checkmanager::StopMatCk() {
    if (toggle(4)) canCheckOff = isOn(4);
}
void checkmanager::AllBuildings() {
    if (!toggle(5)) return;
    for (const auto& b : baseBld) show(b, !isOn(5));
}
void checkmanager::CLBaseScrp() {
    if (toggle(6) && clbaseScript) clbaseScript->setEnabled(!isOn(6));
}
void checkmanager::PLBaseScrp() {
    if (toggle(7) && plbaseScript) plbaseScript->setEnabled(!isOn(7));
}
void checkmanager::Timer() {
    if (toggle(8)) show(timer, !isOn(8));
}
void checkmanager::PressUI() {
    if (toggle(9)) show(UI, !isOn(9));
}
void checkmanager::StopActionToggle() {
    if (toggle(10)) StopAction = isOn(10);
}
void checkmanager::ChangeMat() {
    if (!toggle(11)) return;
    // Switching off puts orgMat on every part, so the parts are taken to share that one material.
    for (const auto& part : baseBldParts)
        if (part) part->setSharedMaterial(isOn(11) ? Changemat : orgMat);
}
void checkmanager::Water() {
    if (!toggle(12)) return;
    for (const auto& w : WaterObj) show(w, !isOn(12));
}
void checkmanager::Target30() {
    // Switching off sets 60, whatever the rate was before the test.
    if (toggle(13)) engine().targetFrameRate = isOn(13) ? 30 : 60;
}
void checkmanager::ShieldBtn() {
    if (toggle(14)) show(sheildObj, !isOn(14));
}
void checkmanager::Envi() {
    if (toggle(15)) show(environObj, !isOn(15));
}

void checkmanager::UpdateSlider() {
    if (!engine().developer() || !cutOffMat || !MatSlider) return;
    cutOffMat->setFloat("_threshold", MatSlider->value());
}

bool checkmanager::writeState(nlohmann::ordered_json& out) const {
    out["pressed"] = pressed_;
    return true;
}

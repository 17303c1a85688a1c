/*
 * Builds the settings pop-up with its switches and links, all bound to one Settingspanel
 * component, plus a main menu button that opens it.
 */
#include "scenes/run/SettingsBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/Settingspanel.h"
#include "game/run/IngameUI.h"

namespace scenes {

namespace {

eng::SceneObject* settingsWidget(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {420, 120};
    return o;
}

eng::SceneObject* settingsButton(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at,
                                 eng::Component* target, const char* operation) {
    eng::SceneObject* o = settingsWidget(e, parent, name, at);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

}  // namespace

// UI may be null, or lack a menuPanel: the pop-up is still built, but without a button to open it,
// so the caller must do that through the returned component.
Settingspanel* buildSettings(eng::Engine& e, eng::SceneObject* hudCanvas, IngameUI* UI) {
    eng::SceneObject* popUp = e.createObject("Settingspanel", hudCanvas);
    auto* rect = popUp->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    // The component sits on the pop-up object itself, which ends up inactive, so the opening
    // operation is called on a component of a hidden object.
    auto* sP = popUp->addComponent<Settingspanel>();
    sP->UI = UI;

    eng::SceneObject* sound = settingsButton(e, popUp, "SoundButton", {0, 300}, sP, "SoundClick");
    // The mark is a child of its switch, so it moves and hides with it. It has no click operation
    // of its own.
    sP->soundOffButton = settingsWidget(e, sound, "soundOffButton", {0, 0});
    eng::SceneObject* haptic = settingsButton(e, popUp, "HapticButton", {0, 150}, sP, "HapticClick");
    sP->hapticOffButton = settingsWidget(e, haptic, "hapticOffButton", {0, 0});
    settingsButton(e, popUp, "PrivacyButton", {-220, -100}, sP, "ClickYSZC");
    settingsButton(e, popUp, "AgreementButton", {220, -100}, sP, "ClickYHYX");
    sP->moreGame = settingsButton(e, popUp, "moreGame", {0, -250}, sP, "MoreGame");
    sP->contentUs = settingsWidget(e, popUp, "contentUs", {0, -400})->addComponent<eng::Text>();
    settingsButton(e, popUp, "CloseSettingsButton", {0, -550}, sP, "CloseSettingsPopUp");
    popUp->setActive(false);

    // This button is parented to the menu panel; as a child of the pop-up it would be hidden along
    // with it and could not be pressed.
    if (UI && UI->menuPanel) settingsButton(e, UI->menuPanel.get(), "SettingsButton", {440, 700}, sP, "OpenSettingsPopUp");
    return sP;
}

}  // namespace scenes

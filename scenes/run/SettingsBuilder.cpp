/*
 * Builds the settings pop-up on the HUD canvas and, when there is a main menu, the button that
 * opens it. Clicks are routed by operation name to one Settingspanel component living on the
 * pop-up, which also receives pointers to the widgets it has to change later. The pop-up is
 * assembled first and hidden at the end, so it stays out of sight until the panel's open operation
 * runs.
 */
#include "scenes/run/SettingsBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/Settingspanel.h"
#include "game/run/IngameUI.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

eng::SceneObject* settingsWidget(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return o;
}

// The operation is matched by text on the target, so these strings must follow any rename in
// Settingspanel.
eng::SceneObject* settingsButton(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, eng::Component* target,
                                 const char* operation, eng::Vec2 size = {560, 130}) {
    eng::SceneObject* o = settingsWidget(e, parent, name, at, size);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

// "开" beside the word, covered by the red "关" while the switch is off.
eng::SceneObject* offMark(eng::Engine& e, eng::SceneObject* button, const char* name) {
    // Both marks share one position and size, and the off mark is created second so that it covers
    // the other. Only the off mark is returned: toggling it is enough to show either state, and
    // the on mark is never switched.
    eng::SceneObject* on = settingsWidget(e, button, "onMark", {200, 0}, {120, 80});
    on->addComponent<eng::Image>("mark_on");
    on->addComponent<eng::Text>("开")->fontSize = 44;
    eng::SceneObject* mark = settingsWidget(e, button, name, {200, 0}, {120, 80});
    mark->addComponent<eng::Image>("mark_off");
    mark->addComponent<eng::Text>("关")->fontSize = 44;
    return mark;
}

}  // namespace

Settingspanel* buildSettings(eng::Engine& e, eng::SceneObject* hudCanvas, IngameUI* UI) {
    eng::SceneObject* popUp = e.createObject("Settingspanel", hudCanvas);
    auto* rect = popUp->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* sP = popUp->addComponent<Settingspanel>();
    sP->UI = UI;
    eng::SceneObject* card = dialogCard(e, popUp, {0, 0}, {900, 1280}, "设置");

    // Each switch says what it switches; its "off" mark shows beside the word while it is off.
    eng::SceneObject* sound = labelButton(settingsButton(e, card, "SoundButton", {0, 360}, sP, "SoundClick"), "button", "音效");
    sP->soundOffButton = offMark(e, sound, "soundOffButton");
    eng::SceneObject* haptic =
        labelButton(settingsButton(e, card, "HapticButton", {0, 200}, sP, "HapticClick"), "button", "震动");
    sP->hapticOffButton = offMark(e, haptic, "hapticOffButton");
    // The two links share a row: at 380 wide and centred on -210 and 210 they span -400 to -20 and
    // 20 to 400, leaving a gap of 40 between them.
    labelButton(settingsButton(e, card, "PrivacyButton", {-210, 20}, sP, "ClickYSZC", {380, 110}), "button_plain", "隐私政策",
                44);
    labelButton(settingsButton(e, card, "AgreementButton", {210, 20}, sP, "ClickYHYX", {380, 110}), "button_plain", "用户协议",
                44);
    sP->moreGame = labelButton(settingsButton(e, card, "moreGame", {0, -140}, sP, "MoreGame"), "button_plain", "更多精彩", 44);
    // Created without words; the pointer kept in sP is how the contact line gets filled in.
    sP->contentUs = settingsWidget(e, card, "contentUs", {0, -290}, {820, 80})->addComponent<eng::Text>();
    sP->contentUs->fontSize = 36;
    labelButton(settingsButton(e, card, "CloseSettingsButton", {0, -460}, sP, "CloseSettingsPopUp"), "button_plain", "关闭");
    popUp->setActive(false);

    // Without a UI or a menu panel the pop-up is still built and returned, only with no button to
    // open it. The button sits on the menu rather than in the pop-up, because it would otherwise
    // be hidden along with it.
    if (UI && UI->menuPanel) {
        eng::SceneObject* open =
            settingsButton(e, UI->menuPanel.get(), "SettingsButton", {440, 700}, sP, "OpenSettingsPopUp", {150, 150});
        labelButton(open, "icon_settings", "设置", 40);
    }
    return sP;
}

}  // namespace scenes

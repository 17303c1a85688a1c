/*
 * Registers the builders of the three start-up scenes and makes the managers that stay alive
 * between them. Each scene builder calls buildPersistentManagers first, then adds the one thing
 * its scene is for: the LoadScene component, the login screen or the levelloader component. The
 * managers built by hand here, with the tips and the exit dialog, are each guarded by an existence
 * test, so entering another of these scenes does not build them twice.
 */
#include "scenes/BootstrapScenes.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/combat/AudioManager.h"
#include "game/combat/GameBgmManager.h"
#include "game/combat/GameExitManager.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/services/ads/ADManager.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/bootstrap/LoadScene.h"
#include "game/services/bootstrap/levelloader.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/ToolManager.h"
#include "game/services/pay/PayManager.h"
#include "game/services/util/MyTipManager.h"
#include "scenes/LoginScreenBuilder.h"

namespace scenes {

namespace {

using eng::Engine;
using eng::SceneObject;

// The slot is only read here, not filled: the guard works once the component's static reference
// points at the live instance. keepAcrossLoads is set on the object before the component is added.
template <class T>
void keptManager(Engine& e, eng::Ref<T>& slot, const char* name) {
    if (slot.get()) return;
    SceneObject* o = e.createObject(name);
    o->keepAcrossLoads();
    o->addComponent<T>();
}

// The manager sits on the canvas object, which stays active, while tipGo below it starts switched
// off; showing a tip means switching that child on. Order 100 ranks above the exit dialog's 90.
void buildTips(Engine& e) {
    if (MyTipManager::existing()) return;
    SceneObject* tips = e.createObject("MyTipManager");
    tips->keepAcrossLoads();
    tips->addComponent<eng::Canvas>()->sortingOrder = 100;
    tips->addComponent<eng::RectTransform>();
    SceneObject* tipGo = e.createObject("tipGo", tips);
    auto* rect = tipGo->addComponent<eng::RectTransform>();
    // Anchors at opposite corners with a zero size delta make tipGo cover its whole parent, so the
    // label's offset of -600 is measured from the middle of the screen.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    tipGo->setActive(false);
    SceneObject* label = e.createObject("tipText", tipGo);
    auto* labelRect = label->addComponent<eng::RectTransform>();
    labelRect->anchoredPosition = {0, -600};
    labelRect->sizeDelta = {600, 120};
    auto* manager = tips->addComponent<MyTipManager>();
    manager->tipGo = tipGo;
    manager->tipText = label->addComponent<eng::Text>();
}

// The in-game exit dialog, over every scene.
// The in-game quit question: a shade that takes every tap while it shows, a box with the question
// and the two answers.
void buildExitDialog(Engine& e) {
    if (e.findComponent<GameExitManager>(true)) return;
    SceneObject* root = e.createObject("GameExitManager");
    root->keepAcrossLoads();
    root->addComponent<eng::Canvas>()->sortingOrder = 90;
    root->addComponent<eng::RectTransform>();
    // Added to the root, not to the dialog that is switched off below, and created before the
    // buttons because their click operations need it as target.
    auto* exit = root->addComponent<GameExitManager>();
    SceneObject* dialog = e.createObject("ExitGo", root);
    dialog->addComponent<eng::RectTransform>()->stretch();
    dialog->addComponent<eng::Image>("shade");
    dialog->addComponent<eng::InputBlocker>();
    dialog->setActive(false);
    SceneObject* box = e.createObject("ExitPanel", dialog);
    auto* boxRect = box->addComponent<eng::RectTransform>();
    boxRect->sizeDelta = {860, 620};
    box->addComponent<eng::Image>("panel");
    auto label = [&e](SceneObject* parent, const char* name, const char* text, eng::Vec2 at, eng::Vec2 size, float fontSize) {
        SceneObject* o = e.createObject(name, parent);
        auto* r = o->addComponent<eng::RectTransform>();
        r->anchoredPosition = at;
        r->sizeDelta = size;
        o->addComponent<eng::Text>(text)->fontSize = fontSize;
        return o;
    };
    label(box, "ExitTitle", "退出游戏？", {0, 170}, {760, 120}, 64);
    label(box, "ExitText", "确定要退出游戏吗？", {0, 40}, {760, 90}, 40);
    // The buttons are 320 wide at x -200 and 200, so they span -360 to -40 and 40 to 360: a gap of
    // 80 between them, inside the box's half width of 430.
    const struct {
        const char* name;
        const char* operation;
        const char* text;
        const char* sprite;
        float x;
    } buttons[] = {{"SureBtn", "OnSureBtnClick", "退出", "button_plain", -200},
                   {"CancleBtn", "OnCancleBtnClick", "取消", "button", 200}};
    for (const auto& b : buttons) {
        SceneObject* o = e.createObject(b.name, box);
        auto* r = o->addComponent<eng::RectTransform>();
        r->anchoredPosition = {b.x, -170};
        r->sizeDelta = {320, 130};
        o->addComponent<eng::Image>(b.sprite);
        // The operation is found by its text, so the names in the table must stay equal to those
        // GameExitManager offers; the compiler does not check them.
        o->addComponent<eng::Button>()->onClick.addOperation(exit, b.operation);
        label(o, "Text", b.text, {0, 0}, {300, 110}, 52);
    }
    exit->ExitGo = dialog;
}

void buildFirstScene(Engine& e) {
    buildPersistentManagers(e);
    e.createObject("LoadScene")->addComponent<LoadScene>();
}

void buildMainMenu(Engine& e) {
    buildPersistentManagers(e);
    buildLoginScreen(e);
}

void buildInitial(Engine& e) {
    buildPersistentManagers(e);
    e.createObject("levelloader")->addComponent<levelloader>();
}

}  // namespace

// Called at the start of each scene builder here, so it has to tolerate repeated calls.
void buildPersistentManagers(Engine& e) {
    GameCtrl::inst();
    CoreManager::inst();
    ToolManager::inst();
    PayManager::inst();
    ADManager::inst();
    admanager::inst();
    GameBgmManager::inst();
    keptManager(e, AudioManager::instance, "AudioManager");
    keptManager(e, pluginScript::Instance, "pluginScript");
    buildTips(e);
    buildExitDialog(e);
}

// Only hands over the builder functions; the objects are created when a builder is run for its
// scene.
void registerBootstrap(Engine& engine) {
    engine.scenes().add(SceneIndex::kStart, buildFirstScene);
    engine.scenes().add(SceneIndex::kMainMenu, buildMainMenu);
    engine.scenes().add(SceneIndex::kInitial, buildInitial);
}

}  // namespace scenes

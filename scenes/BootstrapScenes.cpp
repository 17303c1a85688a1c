#include "scenes/BootstrapScenes.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/combat/GameBgmManager.h"
#include "game/combat/GameExitManager.h"
#include "game/economy/admanager.h"
#include "engine/ui/Button.h"
#include "game/economy/pluginScript.h"
#include "game/services/account/MyLoginScene.h"
#include "game/services/ads/ADManager.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/bootstrap/LoadScene.h"
#include "game/services/bootstrap/levelloader.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/ToolManager.h"
#include "game/services/util/MyTipManager.h"
#include "game/SceneIndex.h"

namespace scenes {

namespace {

using eng::Engine;
using eng::SceneObject;

template <class T>
void keptManager(Engine& e, eng::Ref<T>& slot, const char* name) {
    if (slot.get()) return;
    SceneObject* o = e.createObject(name);
    o->keepAcrossLoads();
    o->addComponent<T>();
}

void buildTips(Engine& e) {
    if (MyTipManager::existing()) return;
    SceneObject* tips = e.createObject("MyTipManager");
    tips->keepAcrossLoads();
    tips->addComponent<eng::Canvas>()->sortingOrder = 100;
    tips->addComponent<eng::RectTransform>();
    SceneObject* tipGo = e.createObject("tipGo", tips);
    auto* rect = tipGo->addComponent<eng::RectTransform>();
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
void buildExitDialog(Engine& e) {
    if (e.findComponent<GameExitManager>(true)) return;
    SceneObject* root = e.createObject("GameExitManager");
    root->keepAcrossLoads();
    root->addComponent<eng::Canvas>()->sortingOrder = 90;
    root->addComponent<eng::RectTransform>();
    auto* exit = root->addComponent<GameExitManager>();
    SceneObject* dialog = e.createObject("ExitGo", root);
    auto* rect = dialog->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    dialog->setActive(false);
    const struct {
        const char* name;
        const char* operation;
        float x;
    } buttons[] = {{"SureBtn", "OnSureBtnClick", -200}, {"CancleBtn", "OnCancleBtnClick", 200}};
    for (const auto& b : buttons) {
        SceneObject* o = e.createObject(b.name, dialog);
        auto* r = o->addComponent<eng::RectTransform>();
        r->anchoredPosition = {b.x, -200};
        r->sizeDelta = {300, 120};
        o->addComponent<eng::Button>()->onClick.addOperation(exit, b.operation);
    }
    exit->ExitGo = dialog;
}

void buildFirstScene(Engine& e) {
    buildPersistentManagers(e);
    e.createObject("LoadScene")->addComponent<LoadScene>();
}

void buildMainMenu(Engine& e) {
    buildPersistentManagers(e);
    e.createObject("MyLoginScene")->addComponent<MyLoginScene>();
}

void buildInitial(Engine& e) {
    buildPersistentManagers(e);
    e.createObject("levelloader")->addComponent<levelloader>();
}

}  // namespace

void buildPersistentManagers(Engine& e) {
    GameCtrl::inst();
    CoreManager::inst();
    ToolManager::inst();
    ADManager::inst();
    admanager::inst();
    GameBgmManager::inst();
    keptManager(e, AudioManager::instance, "AudioManager");
    keptManager(e, pluginScript::Instance, "pluginScript");
    buildTips(e);
    buildExitDialog(e);
}

void registerBootstrap(Engine& engine) {
    engine.scenes().add(SceneIndex::kStart, buildFirstScene);
    engine.scenes().add(SceneIndex::kMainMenu, buildMainMenu);
    engine.scenes().add(SceneIndex::kInitial, buildInitial);
}

}  // namespace scenes

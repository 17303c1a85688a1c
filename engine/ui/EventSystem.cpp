/*
 * Keeps two counts in the Ui module, one of event systems that exist and one of those enabled, so
 * "none in the scene" differs from "all hidden".
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace eng {

void EventSystem::onCreate() { ++engine().module<Ui>().eventSystemsKnown_; }
void EventSystem::onEnable() { ++engine().module<Ui>().eventSystemsEnabled_; }

void EventSystem::onDisable() {
    if (Ui* ui = engine().findModule<Ui>()) --ui->eventSystemsEnabled_;
}

void EventSystem::onDestroy() {
    if (Ui* ui = engine().findModule<Ui>()) --ui->eventSystemsKnown_;
}

}  // namespace eng

/*
 * Keeps the purchase buttons hidden while their label, stored state and click reporting go on
 * working. IapsButton finds its button and text when created, binds the click, and hides the
 * button again after each event it handles. A click still reaches pluginScript with the button's
 * Location and the current level. IapManager reads the no-ads preference and hides the no-ads
 * button at start.
 */
#include "game/economy/IapManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"

IapManager::IapManager() { ENG_OP(operations(), CheckNoAds); }

void IapManager::onCreate() {
    // Read and kept; nothing in this game acts on the no-ads purchase.
    if (eng::Prefs* prefs = engine().prefs()) noadsPref = PrefKeys::noadsIaps.read(*prefs);
}

void IapManager::start() {
    CheckNoAds();
    if (noAdsDisableButton) noAdsDisableButton->setActive(!networkReachable);
    // This sets only the button's own enabled flag; the object that CheckNoAds() switched off
    // stays hidden.
    if (noAdsButton) noAdsButton->setEnabled(networkReachable);
}

void IapManager::CheckNoAds() {
    if (noAdsButton) noAdsButton->object().setActive(false);
}

IapsButton::IapsButton() {
    auto& ops = operations();
    ENG_OP(ops, OnClick);
    ENG_OP(ops, RestorePurchase);
    ENG_OP(ops, OnPurchaseResult);
}

void IapsButton::onCreate() {
    if (!_text) _text = object().getComponentInChildren<eng::Text>(true);
    if (!_button) _button = object().getComponentInChildren<eng::Button>(true);
    // The click is bound by name, so the string has to match the operation registered in the
    // constructor.
    if (_button) _button->onClick.addOperation(this, "OnClick");
    hideButton();
}

void IapsButton::onEnable() { hideButton(); }

void IapsButton::hideButton() {
    // A button on another object is hidden whole. One on this component's own object is only
    // disabled, since switching that object off would take this component with it.
    if (_button && &_button->object() != &object()) _button->object().setActive(false);
    else if (_button) _button->setEnabled(false);
}

void IapsButton::OnClick() {
    hideButton();
    const int level = IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0;
    if (pluginScript* pS = pluginScript::Instance.get()) pS->inAppInfo(Location, 2, 0, level);
}

void IapsButton::RestorePurchase() { hideButton(); }

const char* IapsButton::statusName(PurchaseStatus status) {
    switch (status) {
        case PurchaseStatus::Purchased: return "Purchased";
        case PurchaseStatus::NotPurchased: return "NotPurchased";
        case PurchaseStatus::NA: break;
    }
    return "NA";
}

void IapsButton::UpdateItem(const std::string& itemType, const std::string& itemPrice, PurchaseStatus purchaseStatus) {
    if (!itemType.empty()) _itemType = itemType;
    if (!itemPrice.empty()) _itemPrice = itemPrice;
    if (purchaseStatus != PurchaseStatus::NA) _purchaseStatus = purchaseStatus;
    hideButton();
    // Built from the stored fields, not the arguments: until an update carries a value, the three
    // lines under the name all read NA.
    if (_text) _text->setText(itemName + "\n" + _itemType + "\n" + _itemPrice + "\n" + statusName(_purchaseStatus));
}

void IapsButton::OnPurchaseResult(std::string error) {
    spdlog::info("Purchased failed. Error - {}", error);
    hideButton();
}

bool IapsButton::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, itemId);
    ENG_STATE(out, _itemType);
    ENG_STATE(out, _itemPrice);
    out["_purchaseStatus"] = statusName(_purchaseStatus);
    return true;
}

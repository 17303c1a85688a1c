#pragma once
// The menu's purchase buttons. In this game they are placeholders that keep the menu's layout and
// its reporting: every purchase button hides itself, the no-ads button is hidden when the menu
// starts, and nothing is bought here (payments go through the publisher's services).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class IapsButton;

namespace eng {
class Button;
class Text;
}  // namespace eng

class IapManager : public eng::Component {
    ENG_COMPONENT(IapManager)
public:
    enum class ItemType { Consumable = 0, NonConsumable = 1 };

    IapManager();

    // A desktop has no reachability probe: whether the store is reachable is this setting.
    static inline bool networkReachable = true;

    int noadsPref = 0;
    std::vector<eng::Ref<IapsButton>> storeItems;
    eng::Ref<eng::Button> noAdsButton;
    eng::Ref<eng::SceneObject> noAdsDisableButton;

    void CheckNoAds();
    void OnBillingInitialized() {}
    void OnItemPurchased(std::string) {}

protected:
    void onCreate() override;
    void start() override;
};

class IapsButton : public eng::Component {
    ENG_COMPONENT(IapsButton)
public:
    enum class PurchaseStatus { NA = 0, Purchased = 1, NotPurchased = 2 };

    IapsButton();

    std::string itemId, itemName;
    std::string _itemPrice = "NA", _itemType = "NA";
    PurchaseStatus _purchaseStatus = PurchaseStatus::NA;
    eng::Ref<eng::Text> _text;
    eng::Ref<eng::Button> _button;
    std::string Location;
    bool isRestoreButton = false;
    eng::Ref<IapManager> iapM;

    void OnClick();
    void RestorePurchase();
    // An empty text or status NA keeps what is stored.
    void UpdateItem(const std::string& itemType, const std::string& itemPrice, PurchaseStatus purchaseStatus);
    void OnPurchaseResult(std::string error);

    static const char* statusName(PurchaseStatus status);
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void hideButton();
};

#pragma once
// The coin packs' panel on the main menu: a pack's button starts its purchase through
// PayManager, and the panel says how it ended. Made with the menu, it also sets the packs'
// delivery as the inventory callback, so an order paid in an earlier run arrives on the next start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/pay/CoinPacks.h"

namespace eng {
class Text;
}

class CoinShop : public eng::Component {
    ENG_COMPONENT(CoinShop)
public:
    CoinShop();

    eng::Ref<eng::SceneObject> panel;  // "CoinShopPanel"
    eng::Ref<eng::Text> statusText;    // "CoinShopStatus"
    std::vector<CoinPack> packs;
    bool buying = false;  // a purchase waits for its result
    std::string status;

    void Open();
    void Close();
    // The pack of that index (its button's); nothing while a purchase waits.
    void Buy(int index);

    // What the panel says after a purchase ended that way.
    static const char* StatusText(PayStatus status);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void show(std::string text);
};

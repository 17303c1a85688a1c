/*
 * Builds the coin shop under a canvas: a hidden-or-shown panel holding a card with one button a
 * pack, a status text and a close button, and a button on the menu that opens it. The buttons
 * reach the CoinShop component by operation name, and a pack's button also passes the pack's
 * index. The packs must be loaded before the card is filled, since its buttons are made from them.
 */
#include "scenes/run/CoinShopBuilder.h"

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/pay/CoinShop.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

using eng::SceneObject;

// A rectangle of the shop's, placed from its parent's centre.
SceneObject* shopRect(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::RectTransform>()->place({0.5f, 0.5f}, at, size);
    return o;
}

// The operation is bound by name, so renaming it in CoinShop must be followed here; without an arg
// it is bound with none.
SceneObject* pressing(SceneObject* o, CoinShop* shop, const char* operation, std::optional<eng::OpArg> arg = std::nullopt) {
    o->addComponent<eng::Button>()->onClick.addOperation(shop, operation, arg);
    return o;
}

}  // namespace

void buildCoinShop(eng::Engine& e, SceneObject* canvas, SceneObject* menu) {
    SceneObject* panel = hudPanel(e, canvas, "CoinShopPanel", false);
    auto* shop = e.createObject("CoinShop", canvas)->addComponent<CoinShop>();
    shop->panel = panel;
    if (eng::Content* content = e.content()) shop->packs = CoinPacks::load(*content);
    SceneObject* card = dialogCard(e, panel, {0, 0}, {900, 1000}, "金币充值");
    for (size_t i = 0; i < shop->packs.size(); ++i) {
        // Each pack sits 220 units below the one before, pack 0 at y 200 and pack 1 at -20.
        SceneObject* b = shopRect(e, card, "CoinPack" + std::to_string(i), {0, 200 - 220 * static_cast<float>(i)}, {700, 170});
        labelButton(pressing(b, shop, "Buy", eng::OpArg{static_cast<int>(i)}), "button", CoinPacks::Label(shop->packs[i]), 52);
    }
    auto* status = shopRect(e, card, "CoinShopStatus", {0, -220}, {820, 90})->addComponent<eng::Text>();
    status->fontSize = 40;
    shop->statusText = status;
    labelButton(pressing(shopRect(e, card, "CoinShopClose", {0, -380}, {420, 120}), shop, "Close"), "button_plain", "关闭");
    // Without a menu the panel is still built, only with no button to open it.
    if (menu)
        labelButton(pressing(shopRect(e, menu, "CoinShopButton", {-400, 870}, {230, 110}), shop, "Open"), "button", "充值", 48);
}

}  // namespace scenes

/*
 * Drives the coin pack panel: it loads the packs, starts one purchase at a time through PayManager
 * and shows the outcome. The buying flag spans the time from Buy to the purchase callback, and
 * blocks a second Buy meanwhile. The callback pays the coins first and touches the panel only if
 * it still exists.
 */
#include "game/services/pay/CoinShop.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/services/pay/PayManager.h"

CoinShop::CoinShop() {
    auto& ops = operations();
    ENG_OP(ops, Open);
    ENG_OP(ops, Close);
    ENG_OP(ops, Buy);
}

void CoinShop::onCreate() {
    // Packs that are already set are kept; only an empty list is filled from content.
    if (eng::Content* content = engine().content(); content && packs.empty()) packs = CoinPacks::load(*content);
    CoinPacks::EnsureInventoryCallBack();
}

const char* CoinShop::StatusText(PayStatus status) {
    switch (status) {
        case PayStatus::PaySuccess: return "购买成功，金币已到账";
        case PayStatus::PayCancel: return "已取消支付";
        case PayStatus::PayNetError: return "网络异常，订单稍后到账";
        case PayStatus::PayFail: break;
    }
    return "支付失败";
}

void CoinShop::show(std::string text) {
    status = std::move(text);
    if (eng::Text* t = statusText.get()) t->setText(status);
}

void CoinShop::Open() {
    if (eng::SceneObject* p = panel.get()) p->setActive(true);
    // Reopening the panel during a purchase keeps the waiting text.
    if (!buying) show("选择金币礼包");
}

void CoinShop::Close() {
    if (eng::SceneObject* p = panel.get()) p->setActive(false);
}

void CoinShop::Buy(int index) {
    if (buying) return;
    if (index < 0 || static_cast<size_t>(index) >= packs.size()) {
        spdlog::warn("CoinShop: no pack {}", index);
        return;
    }
    PayManager* pay = PayManager::inst();
    if (!pay) return;
    const CoinPack pack = packs[static_cast<size_t>(index)];
    // Set before OrderPay, because PayManager can call back before it returns: with another
    // purchase in progress it reports PayFail at once, and the callback must find the flag to
    // clear.
    buying = true;
    show("支付中…");
    eng::Ref<CoinShop> self = this;
    pay->OrderPay(pack.payId, pack.price, "coinpack",
                  [self](PayStatus s, std::string payId, std::string userData, std::string orderId) {
                      // The coins are credited whether or not the panel is still there.
                      CoinPacks::Deliver(s, payId, userData, orderId);
                      if (CoinShop* shop = self.get()) {
                          shop->buying = false;
                          shop->show(StatusText(s));
                      }
                  });
}

bool CoinShop::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, buying);
    ENG_STATE(out, status);
    out["open"] = panel.get() && panel->activeSelf();
    return true;
}

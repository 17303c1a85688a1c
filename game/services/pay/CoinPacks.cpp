/*
 * Turns a paid order into coins. Deliver reads the packs from content, matches the order's pay id
 * to one of them, adds its coins to the stored cash and hands the new total to the in-game UI. It
 * serves as the inventory callback as well as the shop's purchase callback, so it needs no shop
 * panel and looks the pack up by itself.
 */
#include "game/services/pay/CoinPacks.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/store/Prefs.h"
#include "game/economy/CoinAmount.h"
#include "game/economy/PrefKeys.h"
#include "game/run/IngameUI.h"
#include "game/services/pay/PayManager.h"

std::vector<CoinPack> CoinPacks::load(eng::Content& content) {
    std::vector<CoinPack> packs;
    // A build without the pack list simply has no packs: the shop is empty and a paid order finds
    // nothing to match.
    if (!content.exists(kFile)) return packs;
    const eng::ContentNode root = content.load(kFile);
    const eng::ContentNode list = root["coinPacks"];
    for (size_t i = 0; i < list.size(); ++i) {
        const eng::ContentNode p = list[i];
        CoinPack pack{p["payId"].asInt(), p["price"].asInt(), p["coins"].asInt()};
        if (pack.payId < 0) p["payId"].fail("must be 0 or more");
        if (pack.price <= 0) p["price"].fail("must be more than 0");
        if (pack.coins <= 0 || pack.coins > kMaxCoins) p["coins"].fail("must be more than 0 and at most 1000000");
        for (const CoinPack& other : packs)
            if (other.payId == pack.payId) p["payId"].fail("is taken by another pack");
        packs.push_back(pack);
    }
    return packs;
}

void CoinPacks::Deliver(PayStatus status, std::string payId, std::string /*userData*/, std::string orderId) {
    if (status != PayStatus::PaySuccess) return;
    eng::Engine* engine = eng::Engine::current();
    if (!engine || !engine->content()) return;
    const std::optional<int> id = eng::parseInt(payId);
    const CoinPack* pack = nullptr;
    const std::vector<CoinPack> packs = load(*engine->content());
    // A pay id that is not a number leaves id empty and so matches no pack.
    for (const CoinPack& p : packs)
        if (id && p.payId == *id) pack = &p;
    if (!pack) {
        spdlog::warn("CoinPacks: a paid order for pay id {}, which no pack has; nothing delivered", payId);
        return;
    }
    eng::Prefs* prefs = engine->prefs();
    // Without a store the sum starts from 0 and reaches only the UI. The same total goes to both
    // places, so they agree.
    const int total = economy::addCapped(prefs ? PrefKeys::cashPref.read(*prefs) : 0, pack->coins);
    if (prefs) PrefKeys::cashPref.write(*prefs, total);
    if (IngameUI* ui = IngameUI::Instance.get()) {
        ui->cashPref = total;
        // The label follows once the delivery's transaction has committed, so it never shows
        // coins a kill could still take back.
        eng::Ref<IngameUI> shown = ui;
        // pack points into the local list, which is gone when the timer runs, so the count is
        // copied.
        const int coins = pack->coins;
        engine->scheduler().addTimer(0, 1, true, [shown, coins] {
            if (IngameUI* u = shown.get()) u->AddCashParticle(static_cast<float>(coins));
        });
    }
    eng::record(*engine, "pay.delivered", "CoinPacks", {{"payId", pack->payId}, {"coins", pack->coins}});
    spdlog::info("CoinPacks: {} coins delivered for order {}", pack->coins, PayManager::Masked(orderId));
}

void CoinPacks::EnsureInventoryCallBack() {
    if (inventorySet) return;
    PayManager* pay = PayManager::inst();
    if (!pay) return;
    // Set only once a manager exists, so a call that came too early leaves the next one free to
    // try again.
    inventorySet = true;
    pay->SetInventoryCallBack(&CoinPacks::Deliver);
}

// The price is in fen: 600 gives "6", 650 gives "6.50" and 605 gives "6.05", where the added zero
// keeps it from reading as 6.5.
std::string CoinPacks::Label(const CoinPack& pack) {
    std::string yuan = std::to_string(pack.price / 100);
    if (pack.price % 100 != 0) {
        const int fen = pack.price % 100;
        yuan += "." + std::string(fen < 10 ? "0" : "") + std::to_string(fen);
    }
    return std::to_string(pack.coins) + " 金币  ¥" + yuan;
}

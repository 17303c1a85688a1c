#pragma once
// Coin packs bought with real money (content/services/pay.json): what a paid pay id delivers. The
// same delivery is the inventory callback, so an order paid in an earlier run pays its coins on
// the next start. PayManager runs a delivery inside its store transaction.
#include <string>
#include <vector>

#include "game/services/pay/PayTypes.h"

namespace eng {
class Content;
}

struct CoinPack {
    int payId = 0;
    int price = 0;  // in fen
    int coins = 0;
};

class CoinPacks {
public:
    static constexpr const char* kFile = "services/pay.json";
    static constexpr int kMaxCoins = 1000000;

    static std::vector<CoinPack> load(eng::Content& content);
    // The coins of a paid pack, credited to the store and the coin label.
    static void Deliver(PayStatus status, std::string payId, std::string userData, std::string orderId);
    // Sets the delivery as PayManager's inventory callback, once a process (the SDK then sends
    // the orders it still holds).
    static void EnsureInventoryCallBack();
    static inline bool inventorySet = false;
    // What a pack's button says: "1000 金币  ¥6".
    static std::string Label(const CoinPack& pack);
};

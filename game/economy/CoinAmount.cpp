/*
 * Turns float amounts into bounded ints, refusing infinite values too, and adds counts under a
 * cap.
 */
#include "game/economy/CoinAmount.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

namespace economy {

std::optional<int> coinAmount(float value, const char* operation) {
    if (!std::isfinite(value) || value < 0) {
        spdlog::warn("{}: amount {} refused", operation, value);
        return std::nullopt;
    }
    // As a float this limit rounds to 1073741824, which still fits an int.
    constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(std::min(value, kMax));
}

int addCapped(int total, int amount) {
    // Widened first, because an int sum could overflow before the cap applies.
    const long long sum = static_cast<long long>(total) + amount;
    constexpr long long kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(sum, kMax));
}

}  // namespace economy

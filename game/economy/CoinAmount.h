#pragma once
// Amounts of coins and bricks as the game accepts them: a whole, non-negative count (a fraction is
// truncated), and totals that stop at the largest count instead of wrapping.
#include <optional>

namespace economy {

// The amount `value` stands for, or nothing (logged) when it is negative or not a number.
std::optional<int> coinAmount(float value, const char* operation);
int addCapped(int total, int amount);

}  // namespace economy

/*
 * Keeps the stored balance behind one private read-modify-write step: Add, Subtract and Credit
 * only choose the read default and the sign, and Apply clamps, stores and returns the result.
 */
#include "core/MoneyLedger.h"

#include "core/PrefKeys.h"
#include "platform/math/MathUtil.h"
#include "platform/prefs/Preferences.h"

#include <algorithm>
#include <limits>

namespace gw {

int32_t MoneyLedger::Apply(Preferences& prefs, int32_t def, int64_t delta) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Both operands fit in 33 bits, so the int64 sum is exact before it is clamped.
    int32_t balance = static_cast<int32_t>(std::clamp(prefs.GetInt(PrefKeys::Money, def) + delta, lo, hi));
    prefs.SetInt(PrefKeys::Money, balance);
    return balance;
}

int32_t MoneyLedger::Add(Preferences& prefs, int32_t amount) {
    return Apply(prefs, PrefValues::StartingBalance, amount);
}

int32_t MoneyLedger::Subtract(Preferences& prefs, int32_t amount) {
    // Widened before the negation, because int32 cannot hold the negative of its minimum: an
    // amount of -2147483648 becomes +2147483648 here, and Apply clamps the sum.
    return Apply(prefs, PrefValues::StartingBalance, -static_cast<int64_t>(amount));
}

int32_t MoneyLedger::Credit(Preferences& prefs, int32_t amount) { return Apply(prefs, 0, amount); }

int32_t MoneyLedger::EnsureStartingBalance(Preferences& prefs) {
    // The key's presence is tested, not its value, so a stored balance of 0 or less is left alone.
    if (!prefs.HasKey(PrefKeys::Money)) prefs.SetInt(PrefKeys::Money, PrefValues::StartingBalance);
    return prefs.GetInt(PrefKeys::Money, PrefValues::StartingBalance);
}

int32_t MoneyLedger::Balance(const Preferences& prefs, int32_t def) { return prefs.GetInt(PrefKeys::Money, def); }

std::string MoneyLedger::TextN0(int32_t balance) { return FormatN0(balance); }

std::string MoneyLedger::TextPlain(int32_t balance) { return std::to_string(balance); }

} // namespace gw

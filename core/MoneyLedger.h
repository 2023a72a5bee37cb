#pragma once
#include <cstdint>
#include <string>

namespace gw {

class Preferences;

/// The rules for the "Money" key, in one place for every writer and reader.
///
/// Each operation is a read-modify-write with no lower or upper game bound: a subtraction
/// may leave the balance negative, and callers that need to check the price do it first.
/// The arithmetic saturates at the int32 limits instead of wrapping, so a huge credit can
/// never turn a rich player's balance negative (and no overflow is undefined behaviour).
class MoneyLedger {
public:
    /// The pause menu's AddMoney: reads with the starting balance as default.
    static int32_t Add(Preferences& prefs, int32_t amount);
    /// The pause menu's SubtractMoney (purchases, refills): reads with the starting balance.
    static int32_t Subtract(Preferences& prefs, int32_t amount);
    /// Task rewards and rewarded videos: reads with default 0, so a reward credited before
    /// the balance exists starts from 0 and the starting balance is never granted afterwards.
    static int32_t Credit(Preferences& prefs, int32_t amount);
    /// The pause menu's enable step, the only place the starting balance is written: when
    /// "Money" is missing it becomes the starting balance. Returns the balance.
    static int32_t EnsureStartingBalance(Preferences& prefs);
    static int32_t Balance(const Preferences& prefs, int32_t def);

    /// "n0": thousands separators, no decimals (50000 -> "50,000", -1234 -> "-1,234").
    static std::string TextN0(int32_t balance);
    /// Plain digits (50000 -> "50000").
    static std::string TextPlain(int32_t balance);

private:
    static int32_t Apply(Preferences& prefs, int32_t def, int64_t delta);
};

} // namespace gw

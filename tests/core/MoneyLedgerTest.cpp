/*
 * Pins how the money balance behaves when it is read and changed through a Preferences store: the
 * starting grant, the arithmetic and the two text forms. Each test gets a folder of its own and a
 * store without a balance, and the ledger calls work on the stored Money value, so an expected
 * number depends on the calls made before it in the same test. Only the restart test asks for a
 * save and reads the balance back through a second store.
 */
#include "core/MoneyLedger.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <unistd.h>

namespace gw {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The process id keeps parallel test processes apart and the test name keeps tests of one process
// apart. gtest has a current test only while one exists, so call this from a fixture or a test
// body; the fixture qualifies because gtest builds a new one for each test.
fs::path UniqueDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() / ("gw-money-" + std::to_string(::getpid()) + "-" + info->name());
}

/// A store on a fresh install: no file, no "Money" key.
class MoneyLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir_);
        ASSERT_EQ(prefs_.Load(), Preferences::LoadResult::Missing);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Must stay declared before prefs_: members are initialised in declaration order, and the
    // store's path is built from this one.
    fs::path dir_ = UniqueDir();
    Preferences prefs_{dir_ / Preferences::kFileName};
};

TEST_F(MoneyLedgerTest, FirstPauseMenuOpeningGrantsTheStartingBalanceOnce) {
    EXPECT_EQ(MoneyLedger::EnsureStartingBalance(prefs_), 50000);
    EXPECT_EQ(prefs_.GetInt(PrefKeys::Money), 50000);  // written, not just shown
    // The enable step shows "n0"; the menu's frames show plain digits.
    EXPECT_EQ(MoneyLedger::TextN0(MoneyLedger::Balance(prefs_, 0)), "50,000");
    EXPECT_EQ(MoneyLedger::TextPlain(MoneyLedger::Balance(prefs_, 0)), "50000");
    // Spending and opening the menu again does not top the balance up.
    MoneyLedger::Subtract(prefs_, 30000);
    // 50000 - 30000 = 20000: a stored balance is returned as it is, however far below the grant.
    EXPECT_EQ(MoneyLedger::EnsureStartingBalance(prefs_), 20000);
}

TEST_F(MoneyLedgerTest, ARewardBeforeThePauseMenuEverOpensIsAllTheMoneyThereIs) {
    EXPECT_EQ(MoneyLedger::Credit(prefs_, 1500), 1500);  // task reward, read with default 0
    ASSERT_TRUE(prefs_.SaveIfDirty());                   // the app quits
    Preferences prefs(prefs_.Path());
    prefs.Load();
    // The second store knows only what the file holds, so 1500 shows that a saved reward counts as
    // a balance and blocks the grant.
    EXPECT_EQ(MoneyLedger::EnsureStartingBalance(prefs), 1500);
    EXPECT_EQ(MoneyLedger::Balance(prefs, 0), 1500);
}

TEST_F(MoneyLedgerTest, PauseMenuOperationsOnAMissingBalanceStartFrom50000) {
    EXPECT_EQ(MoneyLedger::Subtract(prefs_, 800), 49200);
    // Another store without a Money key, so the default applies again: 50000 + 5000 = 55000.
    Preferences other(dir_ / "unsaved.json");
    EXPECT_EQ(MoneyLedger::Add(other, 5000), 55000);
    EXPECT_EQ(other.GetInt(PrefKeys::Money), 55000);
}

TEST_F(MoneyLedgerTest, ASubtractionBelowZeroIsKeptAndShownWithAMinusSign) {
    MoneyLedger::EnsureStartingBalance(prefs_);
    int32_t balance = MoneyLedger::Subtract(prefs_, 51234);  // a refill with no balance check
    EXPECT_EQ(balance, -1234);
    EXPECT_EQ(MoneyLedger::Balance(prefs_, 0), -1234);
    EXPECT_EQ(MoneyLedger::TextN0(balance), "-1,234");
    EXPECT_EQ(MoneyLedger::TextPlain(balance), "-1234");
    // -1234 + 5000 = 3766: the debt is paid off first, where a balance clamped at zero would give
    // 5000.
    EXPECT_EQ(MoneyLedger::Credit(prefs_, 5000), 3766);
}

TEST_F(MoneyLedgerTest, ArithmeticSaturatesAtTheInt32Limits) {
    // The fourth row is the subtle one: 0 - kMin is 2147483648, one more than kMax, so the result
    // must stop at kMax. The last two rows land exactly on a limit without passing it.
    const struct {
        const char* what;
        int32_t start;
        int32_t (*op)(Preferences&, int32_t);
        int32_t amount;
        int32_t expected;
    } cases[] = {
        {"credit past the top", kMax - 10, MoneyLedger::Credit, 5000, kMax},
        {"add past the top", kMax, MoneyLedger::Add, 1, kMax},
        {"subtract past the bottom", kMin + 10, MoneyLedger::Subtract, 5000, kMin},
        {"subtracting the most negative amount", 0, MoneyLedger::Subtract, kMin, kMax},
        {"adding a negative amount past the bottom", kMin, MoneyLedger::Add, -1, kMin},
        {"just inside the top", kMax - 10, MoneyLedger::Credit, 10, kMax},
        {"just inside the bottom", kMin + 10, MoneyLedger::Subtract, 10, kMin},
    };
    for (const auto& c : cases) {
        // Overwrites the result of the previous row, so the rows don't depend on their order.
        prefs_.SetInt(PrefKeys::Money, c.start);
        EXPECT_EQ(c.op(prefs_, c.amount), c.expected) << c.what;
        EXPECT_EQ(prefs_.GetInt(PrefKeys::Money), c.expected) << c.what;
    }
}

} // namespace
} // namespace gw

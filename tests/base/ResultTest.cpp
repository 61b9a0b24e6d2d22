#include "base/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

using namespace platform::base;

namespace {

Result<int> half(int value)
{
    if (value % 2 != 0)
        return Error { EINVAL };
    return value / 2;
}

Result<int> quarter(int value, int& steps)
{
    // For 12 this gives 6 and the second TRY gives 3. The counter sits between them to show which
    // of the two failed.
    const int once = TRY(half(value));
    ++steps;
    return TRY(half(once));
}

Result<void> check(bool good)
{
    if (!good)
        return Error { "not good" };
    return {};
}

Result<std::string> checkedText(bool good)
{
    // The enclosing function returns another Result type than check does; just the error has to
    // carry over.
    TRY(check(good));
    return std::string("checked");
}

TEST(ResultTest, TryPassesTheValueOn)
{
    int steps = 0;
    const auto result = quarter(12, steps);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), 3);
    EXPECT_EQ(steps, 1);
}

TEST(ResultTest, TryReturnsTheFirstFailure)
{
    int steps = 0;
    const auto result = quarter(7, steps);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, EINVAL);
    EXPECT_EQ(steps, 0); // the step after the failing one did not run

    EXPECT_FALSE(quarter(6, steps)); // 6 halves once, then 3 fails
    EXPECT_EQ(steps, 1);
}

TEST(ResultTest, VoidResultsCarryTheirText)
{
    EXPECT_EQ(checkedText(true).value(), "checked");
    const auto failed = checkedText(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, "not good");
    EXPECT_EQ(failed.error().code, 0);
}

TEST(ResultTest, HoldsMoveOnlyValues)
{
    Result<std::unique_ptr<int>> result(std::make_unique<int>(5));
    ASSERT_TRUE(result);
    // value() on an rvalue hands the pointer out by move, as a unique_ptr cannot be copied.
    std::unique_ptr<int> taken = std::move(result).value();
    EXPECT_EQ(*taken, 5);
}

} // namespace

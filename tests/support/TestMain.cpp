// The main of every test executable. A run in which a test was skipped (a GL test without a
// display) exits with 77 when nothing failed, and CTest (SKIP_RETURN_CODE) shows the executable
// as skipped: a run that tested nothing never counts as passed.
#include <gtest/gtest.h>

namespace
{
constexpr int SKIPPED_EXIT_CODE = 77;
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return SKIPPED_EXIT_CODE;
    return result;
}

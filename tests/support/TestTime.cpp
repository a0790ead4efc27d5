/*
 * Stretches test time limits by an environment factor.
 */
#include "tests/support/TestTime.h"

#include <cstdlib>

namespace tav
{

int ScaledSeconds(int seconds)
{
    const char* scale = std::getenv("TAV_TEST_TIME_SCALE");
    const double factor = scale ? std::atof(scale) : 1.0;
    // Never shortens; 10 seconds at 1.25 round to 13.
    return factor > 1.0 ? static_cast<int>(seconds * factor + 0.5) : seconds;
}

} // namespace tav

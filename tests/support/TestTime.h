#pragma once

namespace tav
{

/// Seconds a test gives the program (to start, to play), stretched by the factor in
/// TAV_TEST_TIME_SCALE (e.g. 3 under the sanitizers, which slow start-up down); 1 when unset.
int ScaledSeconds(int seconds);

} // namespace tav

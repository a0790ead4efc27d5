/*
 * Checks a set of dust particles kept in main memory, without a GL context. Each particle is five
 * floats, and the Randomize calls fill one of them across the whole set, addressed by its byte
 * offset, from a chosen distribution. SelectPossiblyInView is a separate static step that takes
 * particles, a clip matrix and a reach, and lists the indices of those that might be visible.
 * Indices are 16 bits wide, which is why the constructor limits the count. Bad parameters leave
 * the particles as they were and are logged as warnings.
 */
#include "effects/DustParticleSystem.h"

#include "assets/Material.h"
#include "engine/LogCapture.h"

#include "tests/support/TestNames.h"
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// Reads one float of a particle by byte offset, the way RandomizeAttribute addresses it. The copy
// through memcpy avoids aliasing trouble, and the offset must be at most 16 to stay inside the
// five floats.
float At(const DustParticle& p, uint32_t offset)
{
    float value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&p) + offset, sizeof(float));
    return value;
}

TEST(DustParticleSystemTest, FreshParticlesAndMaterial)
{
    DustParticleSystem dust(10);
    EXPECT_EQ(dust.GetCount(), 10u);
    ASSERT_EQ(dust.GetParticles().size(), 10u);
    for (const DustParticle& p : dust.GetParticles())
    {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.param0, 1.0f);
        EXPECT_EQ(p.param1, 1.0f);
    }
    const Material& m = *dust.GetMaterial();
    EXPECT_EQ(m.m_diffuseColor, glm::vec4(1.0f));
    EXPECT_EQ(m.m_specularColor, glm::vec4(0.0f));
    EXPECT_EQ(m.m_ambientColor, glm::vec3(1.0f));
    EXPECT_EQ(m.m_emissiveColor, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(m.m_reflectivity, 1.0f);
    EXPECT_EQ(dust.GetVertexArray(), 0u);
    // Calling this twice in a row must work too, so a second cleanup after an explicit one does no
    // harm.
    dust.DeleteBuffers(); // nothing to delete, no context needed
    dust.DeleteBuffers();
}

// A camera at the origin looking down -z, 90 degrees wide and high, near 1, far 10: at depth d
// the view reaches d to each side.
const glm::mat4 CLIP_FROM_WORLD = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
// How far a particle may stray from its stored position along each axis. It is smaller in y, so
// the limit above the view is tighter than the one to the side.
const glm::vec3 REACH(0.5f, 0.25f, 0.5f);

struct SelectCase
{
    // Also becomes the name of the test instance, by way of TestCaseName.
    const char* what;
    DustParticle particle;
    bool kept;
};

class DustSelectionTest : public ::testing::TestWithParam<SelectCase>
{
};

TEST_P(DustSelectionTest, KeepsWhatItsReachCanBringIntoView)
{
    const SelectCase& c = GetParam();
    std::vector<uint16_t> selected;
    // The selection may keep too much but must not drop a particle that could show. A size of 0.5
    // reaches 0.7071 + 0.5 = 1.2071, so the limit to the side grows to 5 + 2 * 1.2071 = 7.41 and
    // the particle at 6.4 stays. At depth 0.5 a size of 0.1 still gets to 1.14, past the near
    // plane at 1. A NaN position fails no rejection test and is therefore kept.
    DustParticleSystem::SelectPossiblyInView({c.particle}, CLIP_FROM_WORLD, REACH, selected);
    EXPECT_EQ(selected, c.kept ? std::vector<uint16_t>{0} : std::vector<uint16_t>{});
}

// A size of 0.1 reaches 0.1414 from the centre. At depth 5 a particle can be 0.6414 deeper
// still, where the view is wider: it can reach into the view from 6.283 to the side, 6.033
// above (its upward reach is smaller).
INSTANTIATE_TEST_SUITE_P(
    Cases, DustSelectionTest,
    ::testing::Values(SelectCase{"in the middle", {0, 0, -5, 0.1f, 1}, true},
                      SelectCase{"left, within its reach", {-6.2f, 0, -5, 0.1f, 1}, true},
                      SelectCase{"left, beyond its reach", {-6.4f, 0, -5, 0.1f, 1}, false},
                      SelectCase{"right, beyond its reach", {6.4f, 0, -5, 0.1f, 1}, false},
                      SelectCase{"above, within its smaller upward reach", {0, 5.95f, -5, 0.1f, 1}, true},
                      SelectCase{"above, beyond it", {0, 6.1f, -5, 0.1f, 1}, false},
                      SelectCase{"a large sprite reaches farther", {-6.4f, 0, -5, 0.5f, 1}, true},
                      SelectCase{"a negative size counts as its size", {-6.4f, 0, -5, -0.5f, 1}, true},
                      SelectCase{"just behind the near plane", {0, 0, -0.5f, 0.1f, 1}, true},
                      SelectCase{"behind the camera", {0, 0, 1.0f, 0.1f, 1}, false},
                      SelectCase{"beyond the far plane", {0, 0, -10.7f, 0.1f, 1}, false},
                      SelectCase{"not a number", {std::numeric_limits<float>::quiet_NaN(), 0, -5, 0.1f, 1}, true}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return TestCaseName(info.param.what); });

TEST(DustSelectionTest, KeepsTheParticlesInTheirOrder)
{
    std::vector<DustParticle> particles;
    // The x values run from -12 to 9 in steps of 3 and repeat every eight particles. Those at -6,
    // -3, 0, 3 and 6 pass the limit, so five of each eight are expected, 25 in total.
    for (int i = 0; i < 40; ++i)
        particles.push_back(DustParticle{float(i % 8) * 3.0f - 12.0f, 0.0f, -5.0f, 0.1f, 1.0f});
    // The leftover entry proves that the selection clears the output vector instead of appending
    // to it.
    std::vector<uint16_t> selected{99};
    DustParticleSystem::SelectPossiblyInView(particles, CLIP_FROM_WORLD, REACH, selected);
    std::vector<uint16_t> expected;
    for (uint16_t i = 0; i < 40; ++i)
        if (std::abs(particles[i].x) < 6.283f)
            expected.push_back(i);
    EXPECT_EQ(selected, expected);
}

TEST(DustParticleSystemTest, FillingOneOffsetLeavesTheOtherFloats)
{
    // Byte offsets of x, y, z, param0 and param1 in that order.
    const uint32_t offsets[] = {0, 4, 8, 12, 16};
    for (uint32_t offset : offsets)
    {
        DustParticleSystem dust(200);
        // The two bounds stand apart in the argument list: the lower one comes first, the upper
        // one after offset and kind.
        dust.RandomizeAttribute(-3.0f, offset, DustParticleSystem::Distribution_Uniform, 5.0f);
        for (const DustParticle& p : dust.GetParticles())
        {
            for (uint32_t other : offsets)
            {
                float v = At(p, other);
                if (other == offset)
                {
                    EXPECT_GE(v, -3.0f);
                    EXPECT_LE(v, 5.0f);
                }
                else
                {
                    // Untouched floats keep their starting values, 0 for the three coordinates
                    // below offset 12 and 1 for the two parameters.
                    EXPECT_EQ(v, other < 12 ? 0.0f : 1.0f) << offset << " " << other;
                }
            }
        }
    }
}

TEST(DustParticleSystemTest, UniformWithEqualBoundsSetsThatValue)
{
    DustParticleSystem dust(50);
    // A range of zero width is a valid request and works as a plain setter.
    dust.RandomizeScalar1(0.25f, 0.25f);
    dust.RandomizeScalar2(0.7f, 0.7f);
    for (const DustParticle& p : dust.GetParticles())
    {
        EXPECT_EQ(p.param0, 0.25f);
        EXPECT_EQ(p.param1, 0.7f);
    }
}

// Sample mean and deviation of one attribute.
void Moments(const DustParticleSystem& dust, float DustParticle::*field, double& mean, double& deviation)
{
    // Sums in double, since adding 20000 squares in float would lose digits. An empty system would
    // divide zero by zero, so the count must be positive.
    double sum = 0.0;
    double squares = 0.0;
    for (const DustParticle& p : dust.GetParticles())
    {
        sum += p.*field;
        squares += double(p.*field) * (p.*field);
    }
    double n = double(dust.GetCount());
    mean = sum / n;
    // Deviation as the root of the mean square minus the squared mean, dividing by n and not by n
    // - 1.
    deviation = std::sqrt(squares / n - mean * mean);
}

TEST(DustParticleSystemTest, DistributionsHaveTheirShape)
{
    // The sample is large enough for the tolerances to hold whatever the seed. For the normal case
    // the mean has a standard error of 50 / sqrt(20000) = 0.35, so a tolerance of 3 is more than
    // eight times that.
    const uint32_t n = 20000;
    DustParticleSystem dust(n);
    dust.RandomizeX(0.0f, 50.0f, DustParticleSystem::Distribution_Normal);
    // A Poisson draw uses only its mean, so the 0 in second place is not a refused parameter.
    dust.RandomizeY(4.0f, 0.0f, DustParticleSystem::Distribution_Poisson);
    dust.RandomizeZ(2.0f, 3.0f, DustParticleSystem::Distribution_Gamma);
    dust.RandomizeScalar1(-78.0f, 19.0f);

    double mean, deviation;
    Moments(dust, &DustParticle::x, mean, deviation);
    EXPECT_NEAR(mean, 0.0, 3.0);
    EXPECT_NEAR(deviation, 50.0, 2.5);

    Moments(dust, &DustParticle::y, mean, deviation);
    EXPECT_NEAR(mean, 4.0, 0.15);
    for (const DustParticle& p : dust.GetParticles())
    {
        EXPECT_EQ(p.y, std::floor(p.y)); // integer samples
        EXPECT_GE(p.y, 0.0f);
        EXPECT_GT(p.z, 0.0f); // gamma samples are positive
        EXPECT_GE(p.param0, -78.0f);
        // The upper bound is excluded. The expected mean checked further down is the middle of the
        // range, (-78 + 19) / 2 = -29.5.
        EXPECT_LT(p.param0, 19.0f);
    }
    Moments(dust, &DustParticle::z, mean, deviation);
    EXPECT_NEAR(mean, 6.0, 0.3); // shape x scale

    Moments(dust, &DustParticle::param0, mean, deviation);
    EXPECT_NEAR(mean, -29.5, 1.5);
}

TEST(DustParticleSystemTest, EachFillHasItsOwnGenerator)
{
    DustParticleSystem dust(100);
    dust.RandomizeX(0.0f, 1.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeY(0.0f, 1.0f, DustParticleSystem::Distribution_Uniform);
    // Two fills with the same seed and range would give x equal to y in all 100 particles. Single
    // chance matches are allowed.
    size_t same = 0;
    for (const DustParticle& p : dust.GetParticles())
        same += p.x == p.y ? 1 : 0;
    EXPECT_LT(same, 100u);
}

TEST(DustParticleSystemTest, UnknownKindOrOffsetChangesNothing)
{
    DustParticleSystem dust(20);
    // Three refusals: kind 7 does not exist, offset 20 lies just past the fifth float, and offset
    // 2 falls inside the first one.
    dust.RandomizeAttribute(1.0f, 0, 7, 2.0f);
    dust.RandomizeAttribute(1.0f, 20, DustParticleSystem::Distribution_Uniform, 2.0f);
    dust.RandomizeAttribute(1.0f, 2, DustParticleSystem::Distribution_Uniform, 2.0f);
    for (const DustParticle& p : dust.GetParticles())
    {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.param0, 1.0f);
    }
}

TEST(DustParticleSystemTest, CountBeyondTheSixteenBitIndicesIsCutWithAWarning)
{
    struct Case
    {
        uint32_t asked, kept;
        size_t warnings;
    };
    // With 65535 particles the highest index is 65534, which fits in 16 bits. One more particle
    // already triggers the cut and the warning.
    const Case cases[] = {{65535, 65535, 0}, {65536, 65535, 1}, {200000, 65535, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Has to exist before the system is built, because the constructor writes the warning.
        LogCapture log;
        DustParticleSystem dust(c.asked);
        EXPECT_EQ(dust.GetCount(), c.kept);
        EXPECT_EQ(dust.GetParticles().size(), c.kept);
        EXPECT_EQ(log.Count(LOG_WARNING), c.warnings) << log.Text();
        if (c.warnings > 0)
        {
            // The message names the count asked for, not the reduced one.
            EXPECT_TRUE(log.Contains("DustParticleSystem - " + std::to_string(c.asked) + " particles")) << log.Text();
        }
    }
}

TEST(DustParticleSystemTest, ParametersTheDistributionRefusesLeaveTheValuesWithAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        int kind;
        float a, b;
    };
    // Parameter a is the mean or the gamma shape, b the deviation or the gamma scale. Zero,
    // negative, infinite and NaN values are each refused in at least one place.
    const Case cases[] = {
        {"normal, deviation 0", DustParticleSystem::Distribution_Normal, 0.0f, 0.0f},
        {"normal, negative deviation", DustParticleSystem::Distribution_Normal, 0.0f, -1.0f},
        {"normal, NaN mean", DustParticleSystem::Distribution_Normal, nan, 1.0f},
        {"normal, infinite deviation", DustParticleSystem::Distribution_Normal, 0.0f, infinity},
        {"Poisson, mean 0", DustParticleSystem::Distribution_Poisson, 0.0f, 0.0f},
        {"Poisson, negative mean", DustParticleSystem::Distribution_Poisson, -2.0f, 0.0f},
        {"Poisson, infinite mean", DustParticleSystem::Distribution_Poisson, infinity, 0.0f},
        {"gamma, shape 0", DustParticleSystem::Distribution_Gamma, 0.0f, 1.0f},
        {"gamma, negative scale", DustParticleSystem::Distribution_Gamma, 2.0f, -3.0f},
        {"gamma, NaN scale", DustParticleSystem::Distribution_Gamma, 2.0f, nan},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DustParticleSystem dust(50);
        LogCapture log;
        // Offset 4 is y, whose starting value 0 must survive the refused fill.
        dust.RandomizeAttribute(c.a, 4, c.kind, c.b);
        EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
        EXPECT_TRUE(log.Contains("cannot draw with parameters")) << log.Text();
        for (const DustParticle& p : dust.GetParticles())
            EXPECT_EQ(p.y, 0.0f);
    }

    // The smallest accepted parameters still draw.
    DustParticleSystem dust(50);
    LogCapture log;
    dust.RandomizeY(1.0f, 0.001f, DustParticleSystem::Distribution_Normal);
    dust.RandomizeZ(0.001f, 0.001f, DustParticleSystem::Distribution_Gamma);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    // The tolerance of 0.01 is ten deviations of 0.001, so a correct draw practically cannot miss
    // it.
    EXPECT_NEAR(dust.GetParticles()[0].y, 1.0f, 0.01f);
    // Zero is allowed here although gamma samples are positive: with a shape of 0.001 most draws
    // are too small for a float and underflow.
    EXPECT_GE(dust.GetParticles()[0].z, 0.0f);
}

} // namespace
} // namespace tav

/*
 * Compares a frame's lights with a typed table. ExpectLights checks the ambient colour, hands each
 * kind's count and parallel arrays to ExpectKind, and ends with the two shadow flags. The checks
 * are EXPECTs, so one run reports every difference instead of stopping at the first.
 */
#include "tests/support/LightRows.h"

#include "scene/LightData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav
{

namespace
{

// Positions go through model matrices; the ambient colours are small and never stepped.
constexpr float POSITION_TOLERANCE = 1e-3f;
constexpr float AMBIENT_TOLERANCE = 1e-6f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Index i of each array describes the same light. A null array means the caller has no such value
// for this kind, and a row's value for it is then not compared.
void ExpectKind(const std::vector<LightRow>& expected, uint32_t count, const glm::vec3* diffuse,
                const glm::vec3* specular, const glm::vec3* position, const float* linear, const float* quadratic,
                float colourTolerance, const std::string& what)
{
    EXPECT_EQ(count, expected.size()) << what << ": count";
    // The loop stops at the shorter side: with 3 lights and 2 rows the count check fails and only
    // lights 1 and 2 are compared, so neither list is read past its end.
    for (size_t i = 0; i < std::min<size_t>(count, expected.size()); ++i)
    {
        const LightRow& row = expected[i];
        const std::string at = what + " " + std::to_string(i + 1);
        ExpectNear(diffuse[i], row.diffuse, colourTolerance, at + ": diffuse");
        ExpectNear(specular[i], row.specular, colourTolerance, at + ": specular");
        if (row.position && position)
            ExpectNear(position[i], *row.position, POSITION_TOLERANCE, at + ": position");
        if (row.linear && linear)
        {
            // Allows 4 units in the last place, a margin that scales with the value, instead of a
            // fixed tolerance.
            EXPECT_FLOAT_EQ(linear[i], *row.linear) << at << ": linear attenuation";
        }
        if (row.quadratic && quadratic)
        {
            EXPECT_FLOAT_EQ(quadratic[i], *row.quadratic) << at << ": quadratic attenuation";
        }
    }
}

} // namespace

void ExpectLights(const LightData& lights, const LightTable& expected, const std::string& what, float colourTolerance)
{
    ExpectNear(lights.m_ambientLightColor, expected.ambient, AMBIENT_TOLERANCE, what + ": ambient");
    ExpectKind(expected.directional, lights.m_numDirLights, lights.m_dirLightDiffuseColor,
               lights.m_dirLightSpecularColor, nullptr, nullptr, nullptr, colourTolerance,
               what + ": directional light");
    ExpectKind(expected.positional, lights.m_numPosLights, lights.m_posLightDiffuseColor,
               lights.m_posLightSpecularColor, lights.m_posLightPosition, lights.m_posLightLinearAttenuation,
               lights.m_posLightQuadraticAttenuation, colourTolerance, what + ": positional light");
    ExpectKind(expected.spot, lights.m_numSpotLights, lights.m_spotLightDiffuseColor, lights.m_spotLightSpecularColor,
               lights.m_spotLightPosition, lights.m_spotLightLinearAttenuation, lights.m_spotLightQuadraticAttenuation,
               colourTolerance, what + ": spotlight");
    // Only the value 1 counts as a filled slot.
    EXPECT_EQ(lights.m_dirLightShadow.m_enabled == 1, expected.directionalShadow) << what << ": directional shadow";
    EXPECT_EQ(lights.m_spotLightShadow0.m_enabled == 1, expected.spotShadow) << what << ": spot shadow";
}

} // namespace tav

/*
 * Checks how a smoke emitter ages, moves, sorts and recycles its particles, working on CPU data
 * without a graphics context. Particles are prepared either by InitParticles, which spreads their
 * births back from the current clock, or by overwriting them with Known values. Advance then turns
 * a time and a camera position into ages, world positions and a vertex list sorted from far to
 * near. An age is a fraction of the lifetime, so drift, rise and turn count per life and not per
 * second. The vertex list follows draw order, not particle index, so tests pairing the two use one
 * particle or a known order.
 */
#include "effects/SmokeParticleSystem.h"

#include "assets/Material.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav
{
namespace
{

using Particle = SmokeParticleSystem::Particle;

// A particle with a known life: born at birth, living lifetime seconds, with given motion.
Particle Known(float birth, float lifetime, float driftX, float rise, float driftZ, float turn = 0.0f)
{
    Particle p;
    p.birthTime = birth;
    p.lifetime = lifetime;
    p.driftX = driftX;
    p.rise = rise;
    p.driftZ = driftZ;
    p.turn = turn;
    return p;
}

// The local offset of a particle at an age.
glm::vec3 Offset(const Particle& p, float age)
{
    // Squared after scaling by the age, so the puff starts with no vertical speed and accelerates.
    // With rise 3, age 0.5 gives 1.5 squared = 2.25 and age 1 gives 9. The sign of rise is lost,
    // while the drifts keep theirs.
    float rise = p.rise * age;
    return glm::vec3(p.driftX * age, rise * rise, p.driftZ * age);
}

TEST(SmokeParticleSystemTest, FreshSystemHoldsDefaultVerticesAndItsMaterial)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 40, 0.5f, 7.5f, 9.0f);
    EXPECT_EQ(smoke.GetType(), GameObjectType_SmokeParticleSystem);
    EXPECT_EQ(smoke.GetCount(), 40);
    ASSERT_EQ(smoke.GetVertices().size(), 40u);
    // The vertices exist from construction on, but with alpha 0 they show nothing until Advance
    // has filled them.
    for (const SmokeParticleSystem::Vertex& v : smoke.GetVertices())
    {
        EXPECT_EQ(v.position, glm::vec3(0.0f));
        EXPECT_EQ(v.size, 1.0f);
        EXPECT_EQ(v.alpha, 0.0f);
        EXPECT_EQ(v.angle, 0.0f);
    }
    const Material& m = *smoke.GetMaterial();
    EXPECT_EQ(m.m_diffuseColor, glm::vec4(1.0f));
    EXPECT_EQ(m.m_specularColor, glm::vec4(0.0f));
    EXPECT_EQ(m.m_ambientColor, glm::vec3(1.0f));
    EXPECT_EQ(m.m_emissiveColor, glm::vec3(0.07f));
    EXPECT_EQ(smoke.GetVertexArray(), 0u);
}

TEST(SmokeParticleSystemTest, InitialSpreadStaysWithinTheFirstPartOfTheLives)
{
    const float lifeMin = 7.0f;
    const float lifeMax = 8.0f;
    SmokeParticleSystem smoke(0.2f, 2.2f, 500, 0.35f, lifeMin, lifeMax);
    // The clock has to be set before InitParticles, which places the births backwards from it.
    // With a mean life of 7.5 s they fall between 32.5 and 40.
    smoke.m_time = 40.0f;
    smoke.InitParticles();
    const float mean = (lifeMin + lifeMax) * 0.5f;
    for (const Particle& p : smoke.GetParticles())
    {
        EXPECT_LE(p.birthTime, 40.0f);
        EXPECT_GE(p.birthTime, 40.0f - mean);
        EXPECT_GE(p.lifetime, lifeMin);
        EXPECT_LT(p.lifetime, lifeMax);
    }
    smoke.Advance(40.0f, glm::vec3(0.0f, 0.0f, 10.0f));
    for (float age : smoke.GetAges())
    {
        EXPECT_GE(age, 0.0f);
        // The earliest birth, 7.5 s ago, with the shortest life of 7 s gives 7.5 / 7, about 1.07.
        // Advance restarts a particle above age 1, so the bound leaves a little room.
        EXPECT_LE(age, (lifeMin + lifeMax) / (2.0f * lifeMin));
    }
}

TEST(SmokeParticleSystemTest, RebirthOnlyAboveAgeOne)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 1, 0.5f, 7.5f, 9.0f);
    smoke.GetParticles()[0] = Known(0.0f, 2.0f, 1.0f, 1.0f, 1.0f);

    // 2 s into a life of 2 s is age 1 exactly, which still belongs to the old life. The comparison
    // for rebirth must stay strictly greater.
    smoke.Advance(2.0f, glm::vec3(0.0f, 0.0f, 50.0f));
    EXPECT_FLOAT_EQ(smoke.GetAges()[0], 1.0f);
    EXPECT_FLOAT_EQ(smoke.GetParticles()[0].birthTime, 0.0f);
    EXPECT_NEAR(smoke.GetVertices()[0].alpha, 0.0f, 1e-6f); // fully transparent at age 1

    // 2.5 / 2 = 1.25 is past the end, so the same call restarts the particle at the current time,
    // draws a new lifetime from the constructor's range and writes the vertex for age 0.
    smoke.Advance(2.5f, glm::vec3(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(smoke.GetAges()[0], 0.0f);
    EXPECT_FLOAT_EQ(smoke.GetParticles()[0].birthTime, 2.5f);
    EXPECT_GE(smoke.GetParticles()[0].lifetime, 7.5f);
    EXPECT_LT(smoke.GetParticles()[0].lifetime, 9.0f);
    EXPECT_FLOAT_EQ(smoke.GetVertices()[0].alpha, 0.5f);
}

TEST(SmokeParticleSystemTest, PuffValuesFollowTheAge)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 1, 0.5f, 7.5f, 9.0f);
    smoke.GetParticles()[0] = Known(0.0f, 4.0f, 0.5f, 3.0f, 5.0f, -180.0f);
    smoke.Advance(2.0f, glm::vec3(0.0f, 0.0f, 50.0f)); // age 0.5
    const SmokeParticleSystem::Vertex& v = smoke.GetVertices()[0];
    // Opacity starts at 0.5 and reaches 0 at the end of the life: 0.5 x (1 - 0.5) = 0.25.
    EXPECT_FLOAT_EQ(v.alpha, 0.25f);
    EXPECT_FLOAT_EQ(v.size, 0.4f + 2.5f * 0.5f);
    // The turn is given in degrees for the whole life, the vertex angle in radians: half of -180
    // degrees is about -1.571.
    EXPECT_NEAR(v.angle, -180.0f * 0.017453292f * 0.5f, 1e-6f);
    // An emitter at the origin without turn or scale draws the puff at its local offset.
    glm::vec3 expected = Offset(smoke.GetParticles()[0], 0.5f);
    EXPECT_NEAR(v.position.x, expected.x, 1e-5f);
    EXPECT_NEAR(v.position.y, expected.y, 1e-5f);
    EXPECT_NEAR(v.position.z, expected.z, 1e-5f);
    EXPECT_NEAR(expected.y, 2.25f, 1e-6f); // (3 x 0.5)^2: it rises along the square of its age
}

TEST(SmokeParticleSystemTest, SizeScalesWithTheMeanWorldScale)
{
    GameObject parent;
    parent.SetScale(2.0f);
    SmokeParticleSystem smoke(0.4f, 2.5f, 1, 0.5f, 7.5f, 9.0f);
    smoke.m_scale = glm::vec3(1.0f, 2.0f, 3.0f);
    // The scale was written straight into the field, so the version is raised by hand to mark the
    // change.
    ++smoke.m_version;
    AttachGameObject(&parent, &smoke);
    smoke.GetParticles()[0] = Known(0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // Time 0 equals the birth time, so the age is 0 and growth adds nothing; only the start size
    // 0.4 remains to be scaled.
    smoke.Advance(0.0f, glm::vec3(0.0f, 0.0f, 50.0f));
    // World scale (2, 4, 6): mean 4.
    EXPECT_FLOAT_EQ(smoke.GetVertices()[0].size, 0.4f * 4.0f);
}

// Kept as the scenes were placed with it: a translated emitter draws its puffs around twice its
// translation while sorting them by their distances around the translation itself.
TEST(SmokeParticleSystemTest, TranslatedEmitterDrawsAroundTwiceItsTranslation)
{
    const glm::vec3 emitter(10.0f, 0.0f, -4.0f);
    // The camera shares the emitter's x and y, so the sorting distances depend on z alone: 33, 32
    // and 31 for the three puffs.
    const glm::vec3 camera(10.0f, 0.0f, 30.0f);
    SmokeParticleSystem smoke(0.4f, 2.5f, 3, 0.5f, 7.5f, 9.0f);
    smoke.SetPosition(emitter);
    // Three puffs at age 0.5 along +z: offsets z 1, 2 and 3 (nearest to the camera is index 2).
    smoke.GetParticles()[0] = Known(0.0f, 2.0f, 0.0f, 0.0f, 2.0f);
    smoke.GetParticles()[1] = Known(0.0f, 2.0f, 0.0f, 0.0f, 4.0f);
    smoke.GetParticles()[2] = Known(0.0f, 2.0f, 0.0f, 0.0f, 6.0f);
    smoke.Advance(1.0f, camera);

    const std::vector<SmokeParticleSystem::Vertex>& v = smoke.GetVertices();
    // Far to near: index 0 first, index 2 last.
    EXPECT_NEAR(v[0].position.z, 2.0f * emitter.z + 1.0f, 1e-5f);
    // The emitter's z of -4 counts twice: -8 + 2 = -6 for the middle puff, between -7 and -5 for
    // its neighbours.
    EXPECT_NEAR(v[1].position.z, 2.0f * emitter.z + 2.0f, 1e-5f);
    EXPECT_NEAR(v[2].position.z, 2.0f * emitter.z + 3.0f, 1e-5f);
    for (const SmokeParticleSystem::Vertex& vertex : v)
        EXPECT_NEAR(vertex.position.x, 2.0f * emitter.x, 1e-5f);
    // The sorting positions lie around the translation once.
    EXPECT_NEAR(smoke.GetWorldPositions()[2].z, emitter.z + 3.0f, 1e-5f);
}

TEST(SmokeParticleSystemTest, BufferRunsFromFarToNear)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 64, 0.5f, 7.5f, 9.0f);
    smoke.SetPosition(glm::vec3(-4.75f, 0.0f, -13.65f));
    smoke.RotateY(40.0f);
    smoke.m_time = 5.0f;
    smoke.InitParticles();
    const glm::vec3 camera(3.0f, 4.0f, 2.0f);
    const glm::vec3 emitter = smoke.GetWorldPosition();
    // The run covers more than two of the longest lives (9 s), so the order is also checked after
    // particles have been reborn at different moments.
    for (float t = 5.0f; t < 30.0f; t += 0.7f)
    {
        smoke.Advance(t, camera);
        float previous = INFINITY;
        for (const SmokeParticleSystem::Vertex& v : smoke.GetVertices())
        {
            // Undo the second translation to get the sorting position back.
            float distance = glm::length(v.position - emitter - camera);
            // The small tolerance absorbs rounding from subtracting the emitter position again;
            // without it, nearly equal distances could fail the test.
            EXPECT_LE(distance, previous + 1e-4f) << t;
            previous = distance;
        }
        for (float age : smoke.GetAges())
        {
            EXPECT_GE(age, 0.0f);
            EXPECT_LE(age, 1.0f);
        }
    }
}

TEST(SmokeParticleSystemTest, EqualDistancesDrawTheLowerIndexLater)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 2, 0.5f, 7.5f, 9.0f);
    // Same distance from a camera on the y axis: mirrored in x. Different sizes tell them apart.
    smoke.GetParticles()[0] = Known(0.0f, 2.0f, 2.0f, 0.0f, 0.0f);
    // Particle 0 reaches 2 x 0.5 = 1 and particle 1 reaches -4 x 0.25 = -1, so both are sqrt(26)
    // from the camera and only the tie rule decides. The later vertex is drawn over the earlier
    // one.
    smoke.GetParticles()[1] = Known(0.0f, 4.0f, -4.0f, 0.0f, 0.0f);
    smoke.Advance(1.0f, glm::vec3(0.0f, 5.0f, 0.0f)); // ages 0.5 and 0.25, both at |x| = 1
    const std::vector<SmokeParticleSystem::Vertex>& v = smoke.GetVertices();
    EXPECT_NEAR(v[1].position.x, 1.0f, 1e-6f); // index 0 last
    EXPECT_NEAR(v[0].position.x, -1.0f, 1e-6f);
}

TEST(SmokeParticleSystemTest, UpdateWithoutBuffersOnlyAdvances)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 5, 0.5f, 7.5f, 9.0f);
    smoke.m_time = 1.0f;
    smoke.InitParticles();
    smoke.Update(2.0f, glm::vec3(0.0f, 0.0f, 10.0f)); // no context needed: nothing to upload into
    EXPECT_EQ(smoke.GetVertexBuffer(), 0u);
    // A fresh vertex has alpha 0, so a positive value shows that Update did run the simulation.
    EXPECT_GT(smoke.GetVertices()[0].alpha, 0.0f);
}

TEST(SmokeParticleSystemTest, CountsOutsideTheIndexRangeAreCutWithAWarning)
{
    struct Case
    {
        int asked, kept;
        const char* line; // part of the WARNING, or nothing
    };
    const Case cases[] = {{-3, 0, "a count of -3 particles is refused"},
                          {0, 0, nullptr},
                          {65535, 65535, nullptr},
                          {65536, 65535, "65536 particles are more than the 65535"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Must exist before the system is built, because the constructor itself gives the warning.
        LogCapture log;
        SmokeParticleSystem smoke(0.4f, 2.5f, c.asked, 0.5f, 7.5f, 9.0f);
        EXPECT_EQ(smoke.GetCount(), c.kept);
        EXPECT_EQ(smoke.GetParticles().size(), static_cast<size_t>(c.kept));
        EXPECT_EQ(smoke.GetVertices().size(), static_cast<size_t>(c.kept));
        EXPECT_EQ(log.Count(LOG_WARNING), c.line ? 1u : 0u) << log.Text();
        if (c.line)
        {
            EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        }
        // Both calls must also cope with no particles at all and with the full 65535.
        smoke.InitParticles();
        smoke.Advance(1.0f, glm::vec3(0.0f, 0.0f, 50.0f));
    }
}

TEST(SmokeParticleSystemTest, LifetimeOfZeroNeverGivesANaNAge)
{
    struct Case
    {
        const char* what;
        float lifetimeMin, lifetimeMax;
        size_t warnings;
    };
    // Each bad bound is replaced by 1 s and warned about separately, hence two warnings when both
    // are 0. The negative maximum leaves a range of 2 to 1 s, upper end below the lower, which
    // must still give positive lifetimes.
    const Case cases[] = {{"both 0", 0.0f, 0.0f, 2},
                          {"minimum 0", 0.0f, 4.0f, 1},
                          {"negative maximum", 2.0f, -1.0f, 1},
                          {"NaN", std::nanf(""), 3.0f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        SmokeParticleSystem smoke(0.4f, 2.5f, 20, 0.5f, c.lifetimeMin, c.lifetimeMax);
        EXPECT_EQ(log.Count(LOG_WARNING), c.warnings) << log.Text();
        EXPECT_TRUE(log.Contains("is not a positive time, using 1 s")) << log.Text();
        smoke.m_time = 10.0f;
        smoke.InitParticles();
        // The starting clock itself, a moment within the first lives, and a time long after they
        // have ended, so rebirth draws from the corrected range too.
        for (float time : {10.0f, 10.5f, 30.0f})
        {
            smoke.Advance(time, glm::vec3(0.0f, 0.0f, 50.0f));
            for (size_t i = 0; i < smoke.GetAges().size(); ++i)
            {
                EXPECT_TRUE(std::isfinite(smoke.GetAges()[i])) << "particle " << i << " at " << time;
                EXPECT_GT(smoke.GetParticles()[i].lifetime, 0.0f);
                EXPECT_TRUE(std::isfinite(smoke.GetVertices()[i].alpha));
            }
        }
    }

    // A particle whose lifetime was set to 0 from outside is reborn, not left at a NaN age.
    SmokeParticleSystem smoke(0.4f, 2.5f, 1, 0.5f, 7.5f, 9.0f);
    // Born at 3 with lifetime 0, the age at time 3 would be 0 / 0, a NaN. A NaN is not greater
    // than 1, so the ordinary rebirth comparison alone would never catch it.
    smoke.GetParticles()[0] = Known(3.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    smoke.Advance(3.0f, glm::vec3(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(smoke.GetAges()[0], 0.0f);
    EXPECT_GE(smoke.GetParticles()[0].lifetime, 7.5f);
    EXPECT_FLOAT_EQ(smoke.GetVertices()[0].alpha, 0.5f);
}

} // namespace
} // namespace tav

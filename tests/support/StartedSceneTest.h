#pragma once

#include "demo/passes/ParticlePass.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tav
{

/// Fixture of the table tests that read a scene as Start leaves it: the scene, its random
/// sources seeded, initialized and started on the harness (no frame drawn) before each test.
template <class SceneType> class StartedSceneTest : public SceneTest
{
protected:
    StartedSceneTest(double start, uint32_t seed) : m_start(start), m_seed(seed) {}

    void SetUp() override
    {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scene = std::make_unique<SceneType>();
        m_scene->SeedRandomSources(m_seed);
        m_harness = std::make_unique<SceneHarness>(*m_scene, m_start);
        m_harness->Begin();
    }
    void TearDown() override
    {
        m_harness.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }

    SceneType& Scene() { return *m_scene; }
    SceneHarness& Harness() { return *m_harness; }

    /// Expects the particle pass to draw the scene's own two smoke systems and its dust, with
    /// the given programs.
    void ExpectSmokeAndDust(const std::string& smokeProgram, const std::string& dustProgram)
    {
        const ParticlePass& particles = m_scene->GetParticlePass();
        EXPECT_EQ(particles.GetSmokeProgram(), smokeProgram);
        EXPECT_EQ(particles.GetSmoke().size(), 2u);
        if (particles.GetSmoke().size() == 2u)
        {
            EXPECT_EQ(particles.GetSmoke()[0], &m_scene->GetSmoke1());
            EXPECT_EQ(particles.GetSmoke()[1], &m_scene->GetSmoke2());
        }
        EXPECT_EQ(particles.GetDustProgram(), dustProgram);
        EXPECT_EQ(particles.GetDust(), &m_scene->GetDust());
    }

private:
    const double m_start;
    const uint32_t m_seed;
    std::unique_ptr<SceneType> m_scene;
    std::unique_ptr<SceneHarness> m_harness;
};

} // namespace tav

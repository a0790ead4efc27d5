/*
 * Checks what a frame handed to its render passes. A RecordedRuns is made before the frame is
 * drawn and read after it, because it subtracts the run counts saved at the start from the current
 * ones. The free functions look up a shader, bring the harness to a time with a given camera, and
 * check the inputs of the SSAO passes.
 */
#include "tests/support/PassInputs.h"

#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "demo/SceneBase.h"
#include "demo/SceneObjects.h"
#include "demo/passes/SceneTargets.h"
#include "scene/QuakeCamera.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

namespace tav
{

// The raw pointer owns nothing: it is good only while the manager or another owner keeps the
// shader.
const Shader* CatalogueProgram(const std::string& name)
{
    return ResourceManager::GetInstance().GetShader(name).get();
}

// m_runsBefore[i] belongs to m_inputs[i]. The records themselves are not copied, so their pointers
// must stay valid for the later checks.
RecordedRuns::RecordedRuns(std::vector<NamedInput> inputs) : m_inputs(std::move(inputs))
{
    for (const NamedInput& named : m_inputs)
        m_runsBefore.push_back(named.input->runs);
}

void RecordedRuns::ExpectRunsSince(uint64_t runs, const std::string& what) const
{
    // A count of 7 at the start and 8 now is 1 run; passing 0 expects that the passes did not run.
    for (size_t i = 0; i < m_inputs.size(); ++i)
        EXPECT_EQ(m_inputs[i].input->runs - m_runsBefore[i], runs) << what << ": Runs of " << m_inputs[i].pass;
}

void RecordedRuns::ExpectGiven(const Camera* camera, double sceneTime, const std::string& what) const
{
    for (const NamedInput& named : m_inputs)
    {
        EXPECT_EQ(named.input->camera, camera) << what << ": camera of " << named.pass;
        EXPECT_DOUBLE_EQ(named.input->sceneTime, sceneTime) << what << ": scene time of " << named.pass;
    }
}

void AdvanceThroughCamera(SceneHarness& harness, SceneBase& scene, double t, bool quakeCamera)
{
    // True when the wrong camera is active. For t = 5 the key goes down at 4.8 and up at 4.9, so
    // it is no longer held at t.
    if ((scene.GetActiveCamera() == scene.GetQuakeCamera()) != quakeCamera)
    {
        harness.AdvanceTo(t - 0.2);
        harness.SetKeysDown({SceneBase::KEY_CAMERA_TOGGLE});
        harness.AdvanceTo(t - 0.1);
        harness.SetKeysDown({});
    }
    harness.AdvanceTo(t);
}

void ExpectStartSsaoGiven(const SsaoPass::Parameters& given, const std::string& what)
{
    EXPECT_EQ(given.noiseTexture, TextureHandle("rnm")) << what;
    // Equality alone would also pass if both handles were 0.
    EXPECT_NE(given.noiseTexture, 0u) << what;
    EXPECT_FLOAT_EQ(given.totalStrength, 1.0f) << what;
    EXPECT_FLOAT_EQ(given.area, 0.15f) << what;
    EXPECT_FLOAT_EQ(given.falloff, 0.0001f) << what;
    EXPECT_FLOAT_EQ(given.radius, 0.01f) << what;
}

void ExpectSsaoChainEndApplied(const PassInput& ssao, const PassInput& apply, const SceneTargets& targets,
                               const std::string& what)
{
    // Without this, a null pass target would match a null SSAO target below and pass.
    ASSERT_NE(targets.GetSsaoRT(), nullptr) << what;
    EXPECT_EQ(ssao.target, targets.GetSsaoRT()) << what << ": where the SSAO blur chain ends";
    EXPECT_EQ(apply.source, ssao.target) << what << ": what the SSAO apply samples";
    EXPECT_NE(apply.source, targets.GetBlurRT()) << what << ": the SSAO apply must not sample the half-blurred term";
}

} // namespace tav

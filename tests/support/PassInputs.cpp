#include "tests/support/PassInputs.h"

#include "assets/ResourceManager.h"
#include "assets/Shader.h"

#include <gtest/gtest.h>

namespace tav
{

const Shader* CatalogueProgram(const std::string& name)
{
    return ResourceManager::GetInstance().GetShader(name).get();
}

RecordedRuns::RecordedRuns(std::vector<NamedInput> inputs) : m_inputs(std::move(inputs))
{
    for (const NamedInput& named : m_inputs)
        m_runsBefore.push_back(named.input->runs);
}

void RecordedRuns::ExpectRunsSince(uint64_t runs, const std::string& what) const
{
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

} // namespace tav

/*
 * Brings a GL test to the point where a small scene is initialized, started and ready to draw, and
 * takes it down again. SetUp saves the registry values it is about to change, writes its own,
 * loads programs and meshes, then starts the scene; TearDown undoes this and puts the saved values
 * back. Both work on the shared GlobalRegistry, so a subclass has to call them around its own
 * steps.
 */
#include "tests/demo/PassSceneTest.h"

#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "tests/support/TestPaths.h"

namespace tav
{

void PassSceneTest::SetUp()
{
    GLTest::SetUp();
    if (IsSkipped())
        return;
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    m_saved = {registry.m_width, registry.m_height};
    m_savedAspect = registry.m_aspect;
    m_savedSsao = registry.m_ssaoEnabled;
    m_savedDof = registry.m_dofEnabled;
    m_savedNormalMapping = registry.m_normalMappingEnabled;
    // The size has to stand in the registry before the scene is initialized: the tests expect
    // targets of this size and of half of it.
    registry.m_width = WIDTH;
    registry.m_height = HEIGHT;
    registry.m_aspect = float(WIDTH) / float(HEIGHT);
    registry.m_ssaoEnabled = true;
    registry.m_dofEnabled = true;

    LoadPassPrograms();
    m_meshes = TestMeshes::Make(MakeTempDir(m_tempDirName));
    ASSERT_TRUE(m_meshes.cube && m_meshes.quad && m_meshes.sphere);
    m_scene = std::make_unique<PassTestScene>(m_meshes);
    // The scene watches its keys through the engine's InputHelper, found in the registry.
    if (registry.GetPointer(REGISTRY_KEY_INPUT) == nullptr)
    {
        registry.AddPointer(REGISTRY_KEY_INPUT, &m_input);
        m_registeredInput = true;
    }
    m_scene->Initialize(nullptr);
    m_time.elapsed = 20.0;
    m_scene->Start(nullptr, m_time);
    m_time.elapsed = 40.0;
}

void PassSceneTest::TearDown()
{
    if (m_scene)
    {
        m_scene->Stop(nullptr, m_time);
        m_scene->Finalize(nullptr);
        m_scene.reset();
    }
    // The scene keeps a reference to m_meshes, so it has to be gone before they are dropped.
    m_meshes = TestMeshes();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    if (m_registeredInput)
        registry.RemovePointer(REGISTRY_KEY_INPUT);
    m_registeredInput = false;
    registry.m_width = m_saved[0];
    registry.m_height = m_saved[1];
    registry.m_aspect = m_savedAspect;
    registry.m_ssaoEnabled = m_savedSsao;
    registry.m_dofEnabled = m_savedDof;
    registry.m_normalMappingEnabled = m_savedNormalMapping;
    GLTest::TearDown();
}

} // namespace tav

#pragma once

#include "engine/GameTime.h"
#include "engine/InputHelper.h"
#include "tests/demo/PassTestScene.h"
#include "tests/support/GLTestContext.h"

#include <array>
#include <memory>

namespace tav
{

/// Fixture of the pass tests: the registry at the pass scene's picture size with SSAO and depth of
/// field on, the pass programs, the generated test meshes and a PassTestScene started at elapsed
/// 20 s and left at 40 s; everything is undone in TearDown.
class PassSceneTest : public GLTest
{
public:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 90;

protected:
    /// tempDirName names the folder the test meshes are written to.
    explicit PassSceneTest(const char* tempDirName) : m_tempDirName(tempDirName) {}

    void SetUp() override;
    void TearDown() override;

    double SceneT() const { return m_scene->SceneTime(m_time); }

    TestMeshes m_meshes;
    InputHelper m_input;
    std::unique_ptr<PassTestScene> m_scene;
    GameTime m_time;
    /// Whether m_input is the registry's InputHelper (no other one was registered).
    bool m_registeredInput = false;

private:
    const char* m_tempDirName;
    std::array<int, 2> m_saved{};
    float m_savedAspect = 1.0f;
    bool m_savedSsao = true;
    bool m_savedDof = true;
    bool m_savedNormalMapping = true;
};

} // namespace tav

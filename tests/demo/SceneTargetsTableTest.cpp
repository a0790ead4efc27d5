// The render targets each scene makes in its Initialize, against the targets table of the scenes
// typed in: which targets exist, their sizes, colour formats and clear colours. A target a scene
// does not make must stay null.
#include "assets/RenderTexture.h"
#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr int W = SceneHarness::WIDTH;
constexpr int H = SceneHarness::HEIGHT;
const glm::vec4 SCENE_CLEAR(0.1f, 0.1f, 0.1f, 1.0f);
const glm::vec4 GREY_CLEAR(0.1f, 0.1f, 0.1f, 0.1f);
const glm::vec4 ZERO_CLEAR(0.0f);
const glm::vec4 BLACK_CLEAR(0.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 DEFAULT_CLEAR(1.0f, 0.0f, 1.0f, 1.0f);

/// The accessor of one target.
using TargetOf = RenderTexture* (SceneTargets::*)() const;

/// One target as the table gives it. A width of 0 is a target the scene does not make.
struct TargetRow
{
    const char* name;
    TargetOf target;
    int width;
    int height;
    GLenum colorFormat; ///< 0: not compared (the cube factory's own format)
    glm::vec4 clear;
    bool colorLevels = false; ///< a cube colour with its smaller levels
};

TargetRow Row(const char* name, TargetOf target, int width, int height, GLenum format, const glm::vec4& clear)
{
    return {name, target, width, height, format, clear};
}

TargetRow WithLevels(TargetRow row)
{
    row.colorLevels = true;
    return row;
}

TargetRow Missing(const char* name, TargetOf target)
{
    return {name, target, 0, 0, 0, glm::vec4(0.0f)};
}

// The rows every scene has.
std::vector<TargetRow> Common()
{
    return {Row("m_sceneRT", &SceneTargets::GetSceneRT, W, H, GL_SRGB, SCENE_CLEAR),
            Row("m_normalDepthRT", &SceneTargets::GetNormalDepthRT, W / 2, H / 2, GL_RGBA32F, GREY_CLEAR),
            Row("m_ssaoRT", &SceneTargets::GetSsaoRT, W / 2, H / 2, GL_RGB, ZERO_CLEAR),
            Row("m_blurRT", &SceneTargets::GetBlurRT, W / 2, H / 2, GL_RGB, ZERO_CLEAR)};
}

std::vector<TargetRow> With(std::vector<TargetRow> rows, const std::vector<TargetRow>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const TargetRow HEAT_MASK = Row("m_heatMaskRT", &SceneTargets::GetHeatMaskRT, W, H, GL_SRGB, BLACK_CLEAR);
const TargetRow MIRROR = Row("m_mirrorRT", &SceneTargets::GetMirrorRT, 1024, 512, GL_SRGB, GREY_CLEAR);

struct SceneCase
{
    std::string name;
    std::function<std::unique_ptr<SceneBase>()> make;
    std::vector<TargetRow> rows;
};

std::vector<SceneCase> Cases()
{
    return {
        {"HelloWorldScene", [] { return std::make_unique<HelloWorldScene>(); },
         With(Common(), {MIRROR, HEAT_MASK, Missing("m_godRayMaskRT", &SceneTargets::GetGodRayMaskRT),
                         Missing("m_cubeMapRT", &SceneTargets::GetCubeMapRT)})},
        {"HelloDoorScene", [] { return std::make_unique<HelloDoorScene>(); },
         With(Common(), {MIRROR, HEAT_MASK, Missing("m_godRayMaskRT", &SceneTargets::GetGodRayMaskRT),
                         Missing("m_cubeMapRT", &SceneTargets::GetCubeMapRT)})},
        {"HelloImpossibROOMScene", [] { return std::make_unique<HelloImpossibROOMScene>(); },
         With(Common(), {HEAT_MASK,
                         // Its pass clears it with its own colour: the clear colour is the factory's.
                         Row("m_godRayMaskRT", &SceneTargets::GetGodRayMaskRT, W, H, GL_SRGB, DEFAULT_CLEAR),
                         // The rays are marched at half size into a target of the project's own.
                         Row("m_godRayRT", &SceneTargets::GetGodRayRT, W / 2, H / 2, GL_RGBA16F, DEFAULT_CLEAR),
                         Missing("m_mirrorRT", &SceneTargets::GetMirrorRT),
                         Missing("m_cubeMapRT", &SceneTargets::GetCubeMapRT)})},
        {"HelloTavScene", [] { return std::make_unique<HelloTavScene>(); },
         With(Common(), {HEAT_MASK, Row("m_cubeMapRT", &SceneTargets::GetCubeMapRT, 256, 256, 0, BLACK_CLEAR),
                         Missing("m_mirrorRT", &SceneTargets::GetMirrorRT),
                         Missing("m_godRayMaskRT", &SceneTargets::GetGodRayMaskRT)})},
        {"HelloCreditsScene", [] { return std::make_unique<HelloCreditsScene>(); },
         // The sphere, small on the screen, is read from the cube's smaller levels; the jar, larger,
         // from its first alone.
         With(Common(), {MIRROR, WithLevels(Row("m_cubeMapRT", &SceneTargets::GetCubeMapRT, 512, 512, 0, DEFAULT_CLEAR)),
                         Missing("m_heatMaskRT", &SceneTargets::GetHeatMaskRT),
                         Missing("m_godRayMaskRT", &SceneTargets::GetGodRayMaskRT)})},
    };
}

void PrintTo(const SceneCase& c, std::ostream* out)
{
    *out << c.name;
}

class SceneTargetsTableTest : public SceneTest, public ::testing::WithParamInterface<SceneCase>
{
};

TEST_P(SceneTargetsTableTest, TargetsAsTheTableGivesThem)
{
    const SceneCase& c = GetParam();
    std::unique_ptr<SceneBase> scene = c.make();
    scene->SeedRandomSources(7);
    SceneHarness harness(*scene);
    harness.Begin();
    SceneTargets& targets = scene->GetTargets();
    for (const TargetRow& row : c.rows)
    {
        const RenderTexture* target = (targets.*row.target)();
        if (row.width == 0)
        {
            EXPECT_EQ(target, nullptr) << row.name << " is not one of " << c.name << "'s targets";
            continue;
        }
        ASSERT_NE(target, nullptr) << row.name;
        EXPECT_EQ(target->GetWidth(), row.width) << row.name;
        EXPECT_EQ(target->GetHeight(), row.height) << row.name;
        if (row.colorFormat != 0)
        {
            EXPECT_EQ(target->GetColorInternalFormat(), row.colorFormat) << row.name;
        }
        EXPECT_EQ(target->GetClearColor(), row.clear) << row.name;
        EXPECT_EQ(target->HasColorLevels(), row.colorLevels) << row.name;
    }
    harness.End();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTargetsTableTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return TestCaseName(info.param.name); });

} // namespace
} // namespace tav

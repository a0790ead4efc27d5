// Every program of the post passes, particles and utility shaders builds from its sources, looks
// up all of its class's uniforms without a warning and gives each sampler its own unit.
#include "tests/shading/PassTestSupport.h"

#include "shading/BloodSplatterShader.h"
#include "shading/BlurH.h"
#include "shading/BlurV.h"
#include "shading/CoordinateCrossShader.h"
#include "shading/DOFandHeatShader.h"
#include "shading/DebugTextureShader.h"
#include "shading/DofShader.h"
#include "shading/DustParticleShader.h"
#include "shading/FadeToBlack.h"
#include "shading/GodRayShader.h"
#include "shading/HeatDistortionShader.h"
#include "shading/NormalLinearDepthAniShader.h"
#include "shading/NormalLinearDepthShader.h"
#include "shading/ScreenPlaneShader.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/SimpleNormalShader.h"
#include "shading/SkyboxShader.h"
#include "shading/SmokeParticleShader.h"
#include "shading/SpecularWindowShader.h"
#include "shading/SsaoShader.h"
#include "shading/TextShader.h"
#include "shading/WindowShader.h"
#include "tests/support/GLTestContext.h"

#include <functional>
#include <set>

namespace tav
{
namespace
{

using passtest::BuildProgram;

// A label for failure messages and a function that builds the program. Storing a function instead
// of a finished program puts off the compiling until the loop reaches the case.
struct ProgramCase
{
    const char* name;
    std::function<std::shared_ptr<Shader>()> build;
};

// Hides the shader class T behind the common Shader pointer, so that programs of different classes
// fit into one array. The lambda copies the pointers and not the text, so the names passed in must
// outlive it, as string literals do.
template <class T>
ProgramCase Case(const char* name, const char* vertex, const char* fragment, const char* geometry = "")
{
    return {name, [=] { return std::static_pointer_cast<Shader>(BuildProgram<T>(vertex, fragment, geometry)); }};
}

// Adds nothing to GLTest. It gives these tests a suite name of their own along with the GL context
// of the base.
class PassProgramsTest : public GLTest
{
};

// Builds the programs one after another, checks the link status and looks for two samplers on one
// texture unit. Samplers start on unit 0 in GL, so two that were never assigned would meet there
// and read the same texture.
TEST_F(PassProgramsTest, EveryProgramBuildsWithoutWarningsAndSamplersOnOwnUnits)
{
    // Nothing is compiled while this table is filled. The dust and smoke classes appear twice
    // because each also has to work with the Ex sources, and a new program is covered by adding a
    // line here.
    const ProgramCase cases[] = {
        Case<NormalLinearDepthShader>("normalLinearDepth", "NormalLinearDepth.vert", "NormalLinearDepth.frag"),
        Case<NormalLinearDepthAniShader>("normalLinearDepth animation", "NormalLinearDepthAni.vert",
                                         "NormalLinearDepthAni.frag"),
        Case<SimpleColorShader>("simpleColor", "simpleColor.vert", "simpleColor.frag"),
        Case<SimpleColorAnimationShader>("simple color animation", "simpleColor_animation.vert",
                                         "simpleColor_animation.frag"),
        Case<DebugTextureShader>("debugTexture", "DebugTexture.vert", "DebugTexture.frag"),
        Case<DofShader>("dof", "Dof.vert", "Dof.frag"),
        Case<TextShader>("text", "text.vert", "text.frag"),
        Case<SsaoShader>("ssao", "ssao.vert", "ssao.frag"),
        Case<SkyboxShader>("skybox", "skybox.vert", "skybox.frag"),
        Case<DustParticleShader>("dust particles", "dustParticle.vert", "dustParticle.frag", "dustParticle.geom"),
        Case<SmokeParticleShader>("smoke particles", "smokeParticle.vert", "smokeParticle.frag", "smokeParticle.geom"),
        Case<DustParticleShader>("dust particles ex", "dustParticleEx.vert", "dustParticleEx.frag",
                                 "dustParticleEx.geom"),
        Case<SmokeParticleShader>("smoke particles ex", "smokeParticleEx.vert", "smokeParticleEx.frag",
                                  "smokeParticleEx.geom"),
        Case<CoordinateCrossShader>("coordinate cross", "coordinateCross.vert", "coordinateCross.frag",
                                    "coordinateCross.geom"),
        Case<GodRayShader>("godRay", "godray.vert", "godray.frag"),
        Case<BloodSplatterShader>("bloodSplatter", "BloodSplatter.vert", "BloodSplatter.frag"),
        Case<ScreenPlaneShader>("screen plane", "screenPlane.vert", "screenPlane.frag"),
        Case<WindowShader>("window", "window.vert", "window.frag"),
        Case<SpecularWindowShader>("specular window", "specular_window.vert", "specular_window.frag"),
        Case<FadeToBlack>("fadeToBlack", "fadeToBlack.vert", "fadeToBlack.frag"),
        Case<BlurH>("blurH", "Blur.vert", "BlurH.frag"),
        Case<BlurV>("blurV", "Blur.vert", "BlurV.frag"),
        Case<HeatDistortionShader>("heat distortion", "heatDistortion.vert", "heatDistortion.frag"),
        Case<SimpleNormalShader>("simpleNormal", "simpleNormal.vert", "simpleNormal.frag"),
        Case<DOFandHeatShader>("dof and heat", "DOFandHEAT.vert", "DOFandHEAT.frag"),
    };
    for (const ProgramCase& c : cases)
    {
        // Set before the build, so that failures inside build() are reported with the program's
        // label too.
        SCOPED_TRACE(c.name);
        std::shared_ptr<Shader> program = c.build();
        // A missing program ends the whole test, since the queries below need its handle. The
        // later checks use EXPECT and let the remaining programs be tested.
        ASSERT_TRUE(program);
        // Starts as false, so a query that writes nothing counts as not linked.
        GLint linked = GL_FALSE;
        glGetProgramiv(program->m_programHandle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        std::set<GLint> units;
        // insert() reports false in its second member when the value is already in the set. With
        // samplers on units 0, 1 and 1 the third insert fails, and the message names that sampler
        // and the shared unit. The set is new for each program, as different programs may use the
        // same units.
        for (const auto& sampler : Shader::ActiveSamplerUnits(program->m_programHandle))
            EXPECT_TRUE(units.insert(sampler.second).second) << sampler.first << " shares unit " << sampler.second;
    }
}

// Since the class looks these uniforms up silently, a misspelt or dropped name would not be
// noticed elsewhere in this suite. They are asked for by name here.
TEST_F(PassProgramsTest, TextProgramHasTheThreeUniformsItLooksUpSilently)
{
    std::shared_ptr<TextShader> text = BuildProgram<TextShader>("text.vert", "text.frag");
    ASSERT_TRUE(text);
    // GL returns -1 for a name that is not an active uniform. This includes one that is declared
    // but has no influence on the result, so the shader must really use all three.
    for (const char* name : {"perspectiveViewModel", "texSampler", "fontColor"})
        EXPECT_NE(glGetUniformLocation(text->m_programHandle, name), -1) << name;
}

// Checks the limits a new particle shader starts with and that SetLightLimits() replaces them.
TEST_F(PassProgramsTest, ParticleLimitsStartAtOneSixOneAndTheExLimitsApply)
{
    auto dust = BuildProgram<DustParticleShader>("dustParticleEx.vert", "dustParticleEx.frag", "dustParticleEx.geom");
    auto smoke =
        BuildProgram<SmokeParticleShader>("smokeParticleEx.vert", "smokeParticleEx.frag", "smokeParticleEx.geom");
    ASSERT_TRUE(dust && smoke);
    // Both shader classes derive from LightLimits. The casts give the two pointers one common
    // type, which the braced list needs.
    for (LightLimits* limits : {static_cast<LightLimits*>(dust.get()), static_cast<LightLimits*>(smoke.get())})
    {
        EXPECT_EQ(limits->m_maxDirLights, 1u);
        EXPECT_EQ(limits->m_maxPosLights, 6u);
        EXPECT_EQ(limits->m_maxSpotLights, 1u);
        // The new values go in both directions: directional lights drop from 1 to 0 and positional
        // ones from 6 to 3, while spots rise from 1 to 2. This shows that 0 is kept as a real
        // limit and that the starting values are not upper bounds.
        limits->SetLightLimits(0, 3, 2);
        EXPECT_EQ(limits->m_maxDirLights, 0u);
        EXPECT_EQ(limits->m_maxPosLights, 3u);
        EXPECT_EQ(limits->m_maxSpotLights, 2u);
    }
}

} // namespace
} // namespace tav

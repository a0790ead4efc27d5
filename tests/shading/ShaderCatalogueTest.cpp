// The catalogue's shader programs: all of them built from shader/ and registered, limits lowered.
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "engine/LogCapture.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/GlasBlinnPhongShader.h"
#include "shading/LightLimits.h"

#include <filesystem>
#include <set>
#include <unistd.h>

namespace tav
{
namespace
{

/// Runs the catalogue with a given working directory, then empties the shader map again.
class ShaderCatalogueTest : public GLTest
{
protected:
    // The catalogue names its sources relative to the working directory, as in
    // 'shader/blinnphongEx.vert', so this directory decides which copy is loaded. It belongs to
    // the whole process and has to be restored, or later tests would resolve relative paths from
    // the wrong place. A failed ASSERT leaves only this helper; the calling test carries on.
    void LoadFrom(const std::string& workingDirectory)
    {
        // getcwd returns null if the path doesn't fit, and the assertion then stops before the
        // directory has changed.
        char previous[4096];
        ASSERT_TRUE(getcwd(previous, sizeof(previous)));
        ASSERT_EQ(chdir(workingDirectory.c_str()), 0);
        LoadCatalogueShaderPrograms();
        ASSERT_EQ(chdir(previous), 0);
    }

    // The ResourceManager is a singleton, so its shaders would outlive the test. They are cleared
    // first, before the base class takes its own setup down.
    void TearDown() override
    {
        ResourceManager::GetInstance().ClearShaders();
        GLTest::TearDown();
    }

    // Looks the program up by name and compares its three limits. If the name is unknown, the cast
    // of the null pointer gives null again, so the ASSERT reports it before anything is
    // dereferenced.
    static void ExpectLimits(const std::string& name, uint32_t dir, uint32_t pos, uint32_t spot)
    {
        SCOPED_TRACE(name);
        std::shared_ptr<Shader> shader = ResourceManager::GetInstance().GetShader(name);
        auto* limits = dynamic_cast<LightLimits*>(shader.get());
        ASSERT_TRUE(limits);
        EXPECT_EQ(limits->m_maxDirLights, dir);
        EXPECT_EQ(limits->m_maxPosLights, pos);
        EXPECT_EQ(limits->m_maxSpotLights, spot);
    }
};

TEST_F(ShaderCatalogueTest, BuildsAllThirtyNineProgramsWithoutComplaint)
{
    const auto& programs = CatalogueShaderPrograms();
    ASSERT_EQ(programs.size(), 39u);
    std::set<std::string> names;
    // Programs are looked up by name alone, so two entries with one name could not both be
    // reached.
    for (const auto& program : programs)
        EXPECT_TRUE(names.insert(program.name).second) << program.name;

    LogCapture log;
    LoadFrom(SourceDir());
    // rfind with start position 0 can only match at the beginning, which makes this a prefix test.
    // Every captured line must be an "Adding shader" line, so a single warning or error fails the
    // test.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.rfind("INFO:    Adding shader[", 0), 0u) << line;

    ResourceManager& resources = ResourceManager::GetInstance();
    for (const auto& program : programs)
    {
        std::shared_ptr<Shader> shader = resources.GetShader(program.name);
        ASSERT_TRUE(shader) << program.name;
        GLint linked = 0;
        glGetProgramiv(shader->m_programHandle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << program.name;
    }
    // A linked program doesn't show which class wraps it, so the casts check that for a sample of
    // the names.
    EXPECT_TRUE(std::dynamic_pointer_cast<BlinnPhongAnimationShader>(resources.GetShader("blinnphong animation ex")));
    EXPECT_TRUE(std::dynamic_pointer_cast<BlinnPhongNormalMapShader>(resources.GetShader("blinnphong nm ex")));
    EXPECT_TRUE(std::dynamic_pointer_cast<CubeMapBlinnPhong>(resources.GetShader("cube map blinn")));
    EXPECT_TRUE(std::dynamic_pointer_cast<GlasBlinnPhongShader>(resources.GetShader("glasBlinnPhong")));

    for (const char* name : {"blinnphong", "blinnphong animation", "blinnphong nm", "blinnphong nm animation",
                             "dust particles", "smoke particles", "cube map blinn"})
        ExpectLimits(name, 1, 6, 1);
    // The lit classes start at 1, 6, 1, so 0, 3, 3 shows that the catalogue has set limits of its
    // own.
    for (const char* name :
         {"blinnphong ex", "blinnphong animation ex", "blinnphong nm ex", "blinnphong nm animation ex"})
        ExpectLimits(name, 0, 3, 3);
    for (const char* name : {"dust particles ex", "smoke particles ex"})
        ExpectLimits(name, 0, 3, 2);
}

TEST_F(ShaderCatalogueTest, MissingSourceLeavesBothProgramsOutAndSkipsTheirLimits)
{
    namespace fs = std::filesystem;
    // Works on a copy of the shader directory, so removing a file leaves the source tree
    // untouched.
    const fs::path root = MakeTempDir("shading_catalogue");
    fs::copy(fs::path(SourceDir()) / "shader", root / "shader", fs::copy_options::recursive);
    // Two programs share this fragment shader, one still and one animated, so a single missing
    // file leaves out both.
    fs::remove(root / "shader" / "blinnphongEx.frag");

    LogCapture log;
    LoadFrom(root.string());
    EXPECT_TRUE(log.Contains("ERROR:   Shader 'blinnphong ex' not found in ResourceManager::GetShader"));
    EXPECT_TRUE(log.Contains("ERROR:   Shader 'blinnphong animation ex' not found in ResourceManager::GetShader"));
    // The two errors come from looking up the absent programs by name. Exactly two means that no
    // other program was lost.
    EXPECT_EQ(log.Count(LOG_ERROR), 2u) << log.Text();
    // The catalogue names each program the missing file leaves out.
    EXPECT_TRUE(log.Contains("WARNING: Shader program 'blinnphong ex' could not be loaded from "
                             "'shader/blinnphongEx.vert', 'shader/blinnphongEx.frag'"))
        << log.Text();
    EXPECT_TRUE(log.Contains("WARNING: Shader program 'blinnphong animation ex' could not be loaded from "
                             "'shader/blinnphong_animationEx.vert', 'shader/blinnphongEx.frag'"))
        << log.Text();
    ExpectLimits("blinnphong nm ex", 0, 3, 3); // loading went on
}

} // namespace
} // namespace tav

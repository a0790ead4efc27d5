// The sampler units of every program of the catalogue: each active sampler of a program (and of
// each variant a scene's set-up builds) is declared by its class, of the kind its type reads, and
// points at the unit the class declares from the moment the program is made; no frame of the
// scene points a sampler at a unit again.
#include "assets/ProgramInterface.h"
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "shading/SamplerTable.h"
#include "tests/support/DrawStateRecorder.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTimelines.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr uint32_t SEED = 5;
/// Every 2.5 s: each pass's time windows are longer than that, so every pass draws in some frame.
constexpr double STEP = 2.5;

/// The kind a sampler of this GLSL type reads, as a declaration must give it: sampler2D reads
/// colour or raw depth (either declaration is sound), the other two only one kind.
bool KindFits(GLenum type, SamplerTable::Kind kind)
{
    switch (type)
    {
    case GL_SAMPLER_2D: return kind == SamplerTable::Kind::Color2D || kind == SamplerTable::Kind::Depth;
    case GL_SAMPLER_CUBE: return kind == SamplerTable::Kind::ColorCube;
    case GL_SAMPLER_2D_SHADOW: return kind == SamplerTable::Kind::Shadow;
    default: return false;
    }
}

/// What is amiss with one program's samplers against its class's table; empty when nothing is.
std::string SamplerFaults(const Shader& shader)
{
    std::map<std::string, GLenum> types;
    for (const ProgramInterface::Variable& uniform : ProgramInterface::Uniforms(shader.m_programHandle))
        if (ProgramInterface::IsSamplerType(uniform.type))
            types[uniform.name] = uniform.type;
    std::ostringstream out;
    const SamplerTable* table = shader.GetSamplerTable();
    for (const auto& [name, unit] : Shader::ActiveSamplerUnits(shader.m_programHandle))
    {
        const SamplerTable::Sampler* declared = nullptr;
        if (table)
            for (const SamplerTable::Sampler& sampler : table->GetSamplers())
                if (sampler.name == name)
                    declared = &sampler;
        if (!declared)
        {
            out << " '" << name << "' is not declared by its class;";
            continue;
        }
        if (declared->unit != unit)
            out << " '" << name << "' points at unit " << unit << ", its class declares unit " << declared->unit << ";";
        const auto type = types.find(name);
        if (type != types.end() && !KindFits(type->second, declared->kind))
            out << " '" << name << "' is declared of a kind its type does not read;";
    }
    return out.str();
}

/// Every program of the catalogue with the variants it holds, checked.
void ExpectDeclaredUnits(const std::string& when)
{
    size_t programs = 0;
    for (const CatalogueShaderProgram& entry : CatalogueShaderPrograms())
    {
        const std::shared_ptr<Shader> shader = ResourceManager::GetInstance().GetShader(entry.name);
        if (!shader)
            continue;
        std::vector<const Shader*> forms{shader.get()};
        for (const Shader* variant : shader->GetBuiltVariants())
            forms.push_back(variant);
        for (const Shader* form : forms)
        {
            ++programs;
            const std::string faults = SamplerFaults(*form);
            EXPECT_TRUE(faults.empty()) << when << ", program '" << entry.name << "'"
                                        << (form == shader.get() ? "" : " (a variant)") << ":" << faults;
        }
    }
    EXPECT_GT(programs, CatalogueShaderPrograms().size() / 2) << when;
}

class SamplerUnitsTest : public SceneTest, public ::testing::WithParamInterface<Timeline>
{
};

TEST_P(SamplerUnitsTest, TheProgramsHoldTheirDeclaredUnitsAndNoFramePointsASamplerAgain)
{
    std::unique_ptr<SceneBase> scene = GetParam().make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, 0.1);
    harness.Begin();
    ExpectDeclaredUnits(std::string(GetParam().name) + " after its set-up");

    std::vector<SamplerUnitWrite> writes;
    size_t draws = 0;
    {
        DrawStateRecorder recorder;
        for (double t = 0.5; t < scene->GetDuration(); t += STEP)
        {
            harness.AdvanceTo(t);
            harness.Draw();
        }
        writes = recorder.SamplerUnitWrites();
        draws = recorder.Records().size();
    }
    EXPECT_GT(draws, 0u);
    std::ostringstream list;
    for (size_t i = 0; i < writes.size() && i < 20; ++i)
        list << "\n  " << writes[i];
    EXPECT_TRUE(writes.empty()) << GetParam().name << ": " << writes.size()
                                << " sampler uniforms pointed at a unit in its frames:" << list.str();
    ExpectDeclaredUnits(std::string(GetParam().name) + " after its frames");
    harness.End();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SamplerUnitsTest,
    ::testing::ValuesIn(SceneTimelines()),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav

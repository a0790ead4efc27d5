#include "tests/support/ShaderHole.h"

#include "assets/ResourceManager.h"
#include "demo/ShaderCatalogue.h"
#include "engine/LogCapture.h"

namespace tav
{

ShaderHole::ShaderHole(const std::string& missing)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
    {
        // A program the catalogue did not load logs its lookup; that is not the test's business.
        LogCapture quiet;
        if (std::shared_ptr<Shader> shader = resources.GetShader(program.name))
            m_saved[program.name] = shader;
    }
    resources.ClearShaders();
    for (const auto& [key, shader] : m_saved)
        if (key != missing)
            resources.AddShader(key, shader);
}

ShaderHole::~ShaderHole()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    resources.ClearShaders();
    for (const auto& [key, shader] : m_saved)
        resources.AddShader(key, shader);
}

} // namespace tav

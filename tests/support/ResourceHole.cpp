/*
 * Withholds a named model or shader by saving the catalogue's entries, clearing that kind in the
 * ResourceManager and adding back all but the named one. The saved map keeps the withheld entry
 * alive. The destructor clears again and restores the full map, so the object must live as long as
 * the gap is needed.
 */
#include "tests/support/ResourceHole.h"

#include "assets/ResourceManager.h"
#include "demo/ModelCatalogue.h"
#include "demo/ShaderCatalogue.h"
#include "engine/LogCapture.h"

namespace tav
{

ResourceHole ResourceHole::WithoutModel(const std::string& name)
{
    ResourceHole hole;
    ResourceManager& resources = ResourceManager::GetInstance();
    for (const CatalogueModel& entry : CatalogueModels())
        if (resources.GetModel(entry.key))
            hole.m_models[entry.key] = resources.GetModel(entry.key);
    resources.ClearModels();
    // A name that is not in the map withholds nothing.
    for (const auto& [key, model] : hole.m_models)
        if (key != name)
            resources.AddModel(key, model);
    return hole;
}

ResourceHole ResourceHole::WithoutShader(const std::string& name)
{
    ResourceHole hole;
    ResourceManager& resources = ResourceManager::GetInstance();
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
    {
        // A program the catalogue did not load logs its lookup; that is not the test's business.
        LogCapture quiet;
        // Programs the manager does not hold are left out, so no null is added back later.
        if (std::shared_ptr<Shader> shader = resources.GetShader(program.name))
            hole.m_shaders[program.name] = shader;
    }
    resources.ClearShaders();
    for (const auto& [key, shader] : hole.m_shaders)
        if (key != name)
            resources.AddShader(key, shader);
    return hole;
}

ResourceHole::~ResourceHole()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // An empty map leaves its kind alone, so a hole for a model never clears the shaders. It also
    // makes a moved-from hole do nothing, and the object it was moved into does the restoring.
    if (!m_models.empty())
    {
        resources.ClearModels();
        for (const auto& [key, model] : m_models)
            resources.AddModel(key, model);
    }
    if (!m_shaders.empty())
    {
        resources.ClearShaders();
        for (const auto& [key, shader] : m_shaders)
            resources.AddShader(key, shader);
    }
}

} // namespace tav

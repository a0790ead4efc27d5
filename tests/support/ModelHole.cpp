/*
 * Empties the ResourceManager's models and refills it from a saved map, once with a gap and once
 * in full.
 */
#include "tests/support/ModelHole.h"

#include "assets/ResourceManager.h"
#include "demo/ModelCatalogue.h"

namespace tav
{

ModelHole::ModelHole(const std::string& missing, const std::string& replacement)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // Saved before the clear, so the shared pointers keep the models alive while the manager is
    // empty.
    for (const CatalogueModel& entry : CatalogueModels())
        if (const std::shared_ptr<Model>& model = resources.GetModel(entry.key))
            m_saved[entry.key] = model;
    resources.ClearModels();
    for (const auto& [key, model] : m_saved)
        if (key != missing)
            resources.AddModel(key, model);
    // An unknown or empty replacement leaves the gap open; otherwise both names share one model
    // object.
    const auto stand = m_saved.find(replacement);
    if (!replacement.empty() && stand != m_saved.end())
        resources.AddModel(missing, stand->second);
}

ModelHole::~ModelHole()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // Clearing first also drops a replacement held under the missing name.
    resources.ClearModels();
    for (const auto& [key, model] : m_saved)
        resources.AddModel(key, model);
}

} // namespace tav

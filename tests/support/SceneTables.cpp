/*
 * Turns a scene's model list into rows of catalogue key and time window, and compares them with a
 * typed table. ExpectModelList builds its rows through ModelRows, which names each model through
 * CatalogueName.
 */
#include "tests/support/SceneTables.h"

#include "assets/ResourceManager.h"
#include "demo/ModelCatalogue.h"
#include "scene/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav
{

void PrintTo(const TimeWindow& window, std::ostream* out)
{
    *out << window.ToString();
}

std::string CatalogueName(const GameModel* model)
{
    if (!model)
        return "(missing)";
    const ResourceManager& resources = ResourceManager::GetInstance();
    // Models are matched by identity, and the first matching key wins. The check for a loaded
    // model keeps an object without a model from matching a key that has none.
    for (const CatalogueModel& entry : CatalogueModels())
        if (resources.GetModel(entry.key) && resources.GetModel(entry.key) == model->GetModel())
            return entry.key;
    return "(unknown)";
}

std::vector<ModelRow> ModelRows(const ModelList& models)
{
    std::vector<ModelRow> rows;
    for (const ModelList::Entry& entry : models.GetEntries())
        rows.emplace_back(CatalogueName(entry.model ? *entry.model : nullptr), entry.window);
    return rows;
}

void ExpectModelList(const ModelList& models, const std::vector<ModelRow>& expected, const std::string& what)
{
    const std::vector<ModelRow> rows = ModelRows(models);
    EXPECT_EQ(rows.size(), expected.size()) << what;
    // Stops at the shorter table, so a wrong row count is reported and the common rows are still
    // compared.
    for (size_t i = 0; i < std::min(rows.size(), expected.size()); ++i)
    {
        EXPECT_EQ(rows[i].first, expected[i].first) << what << ", row " << i;
        EXPECT_EQ(rows[i].second, expected[i].second)
            << what << ", row " << i << " (" << expected[i].first << "): " << rows[i].second.ToString()
            << " != " << expected[i].second.ToString();
    }
}

} // namespace tav

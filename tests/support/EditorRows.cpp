#include "tests/support/EditorRows.h"

#include "effects/EditorComponent.h"
#include "effects/MuzzleFlash.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/DirectionalLight.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"
#include "tests/support/SceneTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav
{

namespace
{

/// The object's class, or its catalogue key for a model.
std::string ClassOf(GameObject* object)
{
    if (auto* model = dynamic_cast<GameModel*>(object))
        return "model " + CatalogueName(model);
    if (dynamic_cast<ShadowCamera*>(object))
        return "ShadowCamera";
    if (dynamic_cast<QuakeCamera*>(object))
        return "QuakeCamera";
    if (dynamic_cast<Camera*>(object))
        return "Camera";
    if (dynamic_cast<Spotlight*>(object))
        return "Spotlight";
    if (dynamic_cast<PositionalLight*>(object))
        return "PositionalLight";
    if (dynamic_cast<DirectionalLight*>(object))
        return "DirectionalLight";
    if (dynamic_cast<SmokeParticleSystem*>(object))
        return "SmokeParticleSystem";
    if (dynamic_cast<MuzzleFlash*>(object))
        return "MuzzleFlash";
    if (dynamic_cast<GameVertex*>(object))
        return "GameVertex";
    if (dynamic_cast<GameMesh*>(object))
        return "GameMesh";
    return "GameObject";
}

} // namespace

std::string EditorKind(GameObject* object)
{
    if (object == nullptr)
        return "(missing)";
    GameObject* parent = object->GetParent();
    if (dynamic_cast<ShadowCamera*>(object))
        return "shadow camera of " + (parent ? parent->m_name : std::string("(nothing)"));
    std::string kind = ClassOf(object);
    if (parent)
        kind += " on " + (parent->m_name.empty() ? ClassOf(parent) : parent->m_name);
    return kind;
}

std::vector<EditorRow> EditorRows(const EditorComponent& editor)
{
    std::vector<EditorRow> rows;
    for (GameObject* object : editor.GetObjects())
        rows.emplace_back(object ? object->m_name : "(null)", EditorKind(object));
    return rows;
}

void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what)
{
    const std::vector<EditorRow> rows = EditorRows(editor);
    EXPECT_EQ(rows.size(), expected.size()) << what;
    for (size_t i = 0; i < std::min(rows.size(), expected.size()); ++i)
        EXPECT_EQ(rows[i], expected[i]) << what << ", row " << i + 1;
}

} // namespace tav

/*
 * Describes the objects of an editor's list as short strings and compares the list with a typed
 * table. ExpectEditorList checks the names as one sequence, then goes through the entries by
 * position and compares pointer and kind where the row gives them. EditorKind builds the kind from
 * the object's dynamic type and its parent. The checks are EXPECTs, so one mismatch does not hide
 * the later ones.
 */
#include "tests/support/EditorRows.h"

#include "effects/EditorComponent.h"
#include "effects/MuzzleFlash.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/DirectionalLight.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameObject.h"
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
std::string ClassOf(const GameObject* object)
{
    // The first cast that succeeds decides, so a derived class has to be tested before its base,
    // whose cast would succeed too.
    if (auto* model = dynamic_cast<const GameModel*>(object))
        return "model " + CatalogueName(model);
    if (dynamic_cast<const ShadowCamera*>(object))
        return "ShadowCamera";
    if (dynamic_cast<const QuakeCamera*>(object))
        return "QuakeCamera";
    if (dynamic_cast<const Camera*>(object))
        return "Camera";
    if (dynamic_cast<const Spotlight*>(object))
        return "Spotlight";
    if (dynamic_cast<const PositionalLight*>(object))
        return "PositionalLight";
    if (dynamic_cast<const DirectionalLight*>(object))
        return "DirectionalLight";
    if (dynamic_cast<const SmokeParticleSystem*>(object))
        return "SmokeParticleSystem";
    if (dynamic_cast<const MuzzleFlash*>(object))
        return "MuzzleFlash";
    if (dynamic_cast<const GameVertex*>(object))
        return "GameVertex";
    if (dynamic_cast<const GameMesh*>(object))
        return "GameMesh";
    return "GameObject";
}

} // namespace

std::string EditorKind(const GameObject* object)
{
    if (object == nullptr)
        return "(missing)";
    const GameObject* parent = object->GetParent();
    if (dynamic_cast<const ShadowCamera*>(object))
        return "shadow camera of " + (parent ? parent->m_name : std::string("(nothing)"));
    std::string kind = ClassOf(object);
    // A Spotlight under a parent named "drone" gives "Spotlight on drone"; under a nameless Camera
    // it gives "Spotlight on Camera".
    if (parent)
        kind += " on " + (parent->m_name.empty() ? ClassOf(parent) : parent->m_name);
    return kind;
}

void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what)
{
    const std::vector<GameObject*>& objects = editor.GetObjects();
    std::vector<std::string> names;
    for (const GameObject* object : objects)
        names.push_back(object ? object->m_name : "(null)");
    std::vector<std::string> expectedNames;
    for (const EditorRow& row : expected)
        expectedNames.push_back(row.name);
    // The names in one line first: a swap or a gap reads at a glance.
    EXPECT_EQ(names, expectedNames) << what;
    // Stops at the shorter list, since a difference in length has already failed the comparison of
    // names above.
    for (size_t i = 0; i < std::min(objects.size(), expected.size()); ++i)
    {
        const EditorRow& want = expected[i];
        const std::string at =
            what + ", entry " + std::to_string(i + 1) + " (\"" + want.name + "\") is \"" + names[i] + "\"";
        // Asks whether the row gives a pointer at all: a row made with a null pointer still
        // expects a null entry.
        if (want.object)
        {
            EXPECT_EQ(objects[i], *want.object) << at;
        }
        if (!want.kind.empty())
        {
            EXPECT_EQ(EditorKind(objects[i]), want.kind) << at;
        }
    }
}

} // namespace tav

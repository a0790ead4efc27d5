#include "tests/support/EditorRows.h"

#include "effects/EditorComponent.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav
{

void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what)
{
    const std::vector<GameObject*>& objects = editor.GetObjects();
    std::vector<std::string> names;
    for (const GameObject* object : objects)
        names.push_back(object ? object->m_name : "(null)");
    std::vector<std::string> expectedNames;
    for (const EditorRow& row : expected)
        expectedNames.push_back(row.first);
    // The names in one line first: a swap or a gap reads at a glance.
    EXPECT_EQ(names, expectedNames) << what;
    for (size_t i = 0; i < std::min(objects.size(), expected.size()); ++i)
        EXPECT_EQ(objects[i], expected[i].second)
            << what << ", entry " << i + 1 << " (\"" << expected[i].first << "\") is \"" << names[i] << "\"";
}

} // namespace tav

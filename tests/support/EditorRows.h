#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tav
{

class EditorComponent;
class GameObject;

/// One row of a typed editor list: the name the entry shows and the object it is.
using EditorRow = std::pair<std::string, const GameObject*>;

/// Expects the editor's list to be the typed table, in order: each entry's name and object.
void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what);

} // namespace tav

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tav
{

class EditorComponent;
class GameObject;

/// One row of a typed editor list: the name the object carries and what it is. What it is: a
/// model's catalogue key ("model drone"), "shadow camera of <light's name>", or the object's
/// class ("Camera", "QuakeCamera", "Spotlight", "PositionalLight", "SmokeParticleSystem",
/// "MuzzleFlash", "GameObject"), followed by " on <parent>" when it hangs under another object
/// (the parent's name, or its class when it has none).
using EditorRow = std::pair<std::string, std::string>;

/// What an editor row says the object is (the second half of EditorRow).
std::string EditorKind(GameObject* object);

/// The editor's objects as rows, in its order.
std::vector<EditorRow> EditorRows(const EditorComponent& editor);

/// Expects the editor's objects to be the typed table row by row, naming the list on failure.
void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what);

} // namespace tav

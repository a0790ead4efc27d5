#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

class EditorComponent;
class GameObject;

/// One row of a typed editor list: the name the entry shows, the object it is where the scene
/// exposes it, and what it is where the row says so. What it is: a model's catalogue key
/// ("model drone"), "shadow camera of <light's name>", or the object's class ("Camera",
/// "QuakeCamera", "Spotlight", "PositionalLight", "SmokeParticleSystem", "MuzzleFlash",
/// "GameObject"), followed by " on <parent>" when it hangs under another object (the parent's
/// name, or its class when it has none). An object the scene has no getter for is named and
/// described only.
struct EditorRow
{
    EditorRow(std::string name_, const GameObject* object_) : name(std::move(name_)), object(object_) {}
    EditorRow(std::string name_, std::string kind_) : name(std::move(name_)), kind(std::move(kind_)) {}
    EditorRow(std::string name_, const GameObject* object_, std::string kind_)
        : name(std::move(name_)), object(object_), kind(std::move(kind_))
    {
    }

    std::string name;
    std::optional<const GameObject*> object;
    std::string kind; ///< compared where not empty
};

/// What an editor row says the object is (EditorRow::kind).
std::string EditorKind(const GameObject* object);

/// Expects the editor's list to be the typed table, in order: each entry's name, and its object
/// and kind where the row gives them.
void ExpectEditorList(const EditorComponent& editor, const std::vector<EditorRow>& expected, const std::string& what);

} // namespace tav

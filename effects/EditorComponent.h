#pragma once

#include "engine/DrawableGameComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class CoordinateCrossShader;
class DebugTextureComponent;
class DebugTextureShader;
class Font;
class GameObject;
class InputHelper;
class RenderTexture;
class Shader;
class SimpleColorShader;
class TextShader;

/// The in-scene developer editor: TAB walks through the scene's named objects; held keys move
/// and turn the selected one and tune a camera's projection or a light's attenuation; it shows
/// the object's name, transform and projection, a depth or shadow-map view and the axis cross,
/// and copies the transform to the clipboard as source text (left Ctrl + C).
class EditorComponent : public DrawableGameComponent
{
public:
    static constexpr uint32_t UPDATE_ORDER = 10;
    static constexpr uint32_t DRAW_ORDER = 100;
    static constexpr uint32_t VIEW_ORDER = 110;
    /// Units per second of the movement keys, degrees per second of the turning keys.
    static constexpr float MOVE_RATE = 2.2f;
    static constexpr float TURN_RATE = 15.0f;

    EditorComponent();
    ~EditorComponent() override;

    /// Appends an object to the list that TAB walks (not owned; no checks).
    void AddEditableObject(GameObject* object);
    /// Puts replacement where object stood in the list (the selection stays on that entry); a
    /// null replacement drops the entry. For a scene that deletes an object it handed over.
    void ReplaceEditableObject(GameObject* object, GameObject* replacement);
    /// Drops every entry of the object. The selected object stays selected (entries behind a
    /// dropped one move up); when the selected entry itself is dropped, none is selected.
    void RemoveEditableObject(GameObject* object);
    /// Takes the InputHelper that reports TAB and C presses and adds the two keys to it
    /// (Initialize does this with the engine's).
    void AttachInput(InputHelper* input);

    /// Watches C and TAB, fetches shaders and font, makes the view target and the two views.
    void Initialize(DerEngine* engine) override;
    /// Removes and deletes the two views and the view target.
    void Finalize(DerEngine* engine) override;
    /// Selection, tuning, movement, turning and the clipboard copy.
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "EditorComponent"; }
    /// The selected camera's depth view, the labels and the axis cross.
    void Draw(const GameTime& gameTime) override;

    /// The selection after one TAB press: forwards through 0..count-1 and none (-1), or
    /// backwards with Shift.
    static int StepSelection(int selection, int count, bool shift);
    /// The clipboard text for an object: header, world position and rotation, the local ones
    /// under a parent, a camera's projection call, a positional light's attenuations.
    static std::string ClipboardText(GameObject& object);
    /// The projection label of a camera or shadow camera ("" for a hand-set projection).
    static std::string ProjectionText(GameObject& object);

    int GetSelection() const { return m_selection; }
    /// The selected object, or null when there is none.
    GameObject* GetSelectedObject() const;
    const std::vector<GameObject*>& GetObjects() const { return m_objects; }
    DebugTextureComponent* GetCameraDepthView() const { return m_cameraDepthView; }
    DebugTextureComponent* GetShadowMapView() const { return m_shadowMapView; }
    RenderTexture* GetViewTexture() const { return m_viewTexture; }

private:
    void TuneCamera(GameObject& object, float delta);
    void TuneLight(GameObject& object, float delta);
    void Move(GameObject& object, float delta);
    void Turn(GameObject& object, float delta);
    void RenderCameraView(GameObject& camera);
    void DrawLabel(const std::string& text, float x, float y, float scale, bool highlight);

    int32_t m_selection = -1;
    std::vector<GameObject*> m_objects;
    std::shared_ptr<CoordinateCrossShader> m_crossShader;
    std::shared_ptr<TextShader> m_textShader;
    std::shared_ptr<Font> m_font;
    InputHelper* m_input = nullptr;
    RenderTexture* m_viewTexture = nullptr;
    DebugTextureComponent* m_cameraDepthView = nullptr;
    DebugTextureComponent* m_shadowMapView = nullptr;
    std::shared_ptr<Shader> m_debugTextureShader;
    std::shared_ptr<SimpleColorShader> m_simpleColorShader;
    DerEngine* m_engine = nullptr;
};

} // namespace tav

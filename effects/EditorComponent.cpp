/*
 * Lets the person at the keyboard step through a list of scene objects, change the selected one
 * and see its name, placement and projection on screen. Update turns keys into a new selection,
 * movement, turns and camera or light settings; Draw then shows the object that m_selection names.
 * Initialize fetches input, shaders and font and makes two depth views that share one rectangle,
 * of which Update enables at most one. Finalize takes the views out of the engine and frees them.
 * The object list holds plain pointers and owns nothing, so an object has to be removed or
 * replaced here before it is destroyed.
 */
#include "effects/EditorComponent.h"

#include "assets/Font.h"
#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "effects/DebugTextureComponent.h"
#include "effects/Text.h"
#include "engine/DerEngine.h"
#include "engine/Diagnostics.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/Log.h"
#include "engine/TextUtils.h"
#include "engine/Window.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/Lightsource.h"
#include "scene/PositionalLight.h"
#include "scene/ShadowCamera.h"
#include "shading/CoordinateCrossShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/TextShader.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace tav
{

namespace
{
constexpr int VIEW_SIZE = 256;
constexpr int COLOR_CHANNEL_DEPTH = 4;

// The debug rectangle, as fractions of the window from its lower-left corner.
constexpr float VIEW_X0 = 0.35f;
constexpr float VIEW_X1 = 0.65f;
constexpr float VIEW_Y0 = 0.0f;
constexpr float VIEW_Y1 = 0.3f;

// Projection parameter keys and their rates per second.
struct ProjectionKey
{
    int key;
    float Camera::*parameter;
    float rate;
};
// One table drives all eight projection keys through member pointers. Held for half a second, F1
// raises m_fovY by 5 and F4 raises m_zFar by 15; Shift reverses the sign.
const ProjectionKey PROJECTION_KEYS[] = {
    {GLFW_KEY_F1, &Camera::m_fovY, 10.0f},     {GLFW_KEY_F1 + 1, &Camera::m_aspect, 0.3f},
    {GLFW_KEY_F1 + 2, &Camera::m_zNear, 1.0f}, {GLFW_KEY_F1 + 3, &Camera::m_zFar, 30.0f},
    {GLFW_KEY_F1 + 4, &Camera::m_left, 10.0f}, {GLFW_KEY_F1 + 5, &Camera::m_right, 10.0f},
    {GLFW_KEY_F1 + 6, &Camera::m_top, 10.0f},  {GLFW_KEY_F1 + 7, &Camera::m_bottom, 10.0f},
};

constexpr float LINEAR_ATTENUATION_RATE = 0.1f;
constexpr float QUADRATIC_ATTENUATION_RATE = 0.01f;

constexpr int KEY_COPY = 'C';

// Tells the state at the moment of the call, so a key acts in each Update while it stays down.
// Changes driven by it are therefore scaled by the frame's delta.
bool Held(int key)
{
    return Window::GetKey(key) != GLFW_RELEASE;
}

bool ShiftHeld()
{
    return Held(GLFW_KEY_LSHIFT) || Held(GLFW_KEY_RSHIFT);
}

bool CtrlHeld()
{
    return Held(GLFW_KEY_LCTRL) || Held(GLFW_KEY_RCTRL);
}

bool IsCamera(GameObjectType type)
{
    return type == GameObjectType_Camera || type == GameObjectType_ShadowCamera;
}

bool IsLight(GameObjectType type)
{
    return static_cast<int>(type) == 4 || type == GameObjectType_DirectionalLight ||
           type == GameObjectType_PositionalLight || type == GameObjectType_Spotlight;
}

// Narrower than IsLight: a directional light gets the shadow view but no attenuation keys.
bool HasAttenuation(GameObjectType type)
{
    return type == GameObjectType_PositionalLight || type == GameObjectType_Spotlight;
}

// The attribute lets the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not take it on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Writes at most 255 characters and a terminator; longer text is cut off, not overrun.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The views are null before Initialize and after Finalize, so the test lets Update run in either
// state.
void SetViewEnabled(DebugTextureComponent* view, bool enabled)
{
    if (view != nullptr)
        view->m_enabled = enabled;
}
} // namespace

EditorComponent::EditorComponent()
{
    m_objects.reserve(16);
}

// Finalize leaves null pointers, on which delete does nothing. This destructor does not take the
// views out of the engine, so Finalize has to run first when they were added to one.
EditorComponent::~EditorComponent()
{
    // Finalize normally has released these already.
    delete m_shadowMapView;
    delete m_cameraDepthView;
    delete m_viewTexture;
}

void EditorComponent::AddEditableObject(GameObject* object)
{
    // Duplicates are not filtered: an object added twice is visited twice by Tab, and removing it
    // erases both entries.
    m_objects.push_back(object);
}

void EditorComponent::ReplaceEditableObject(GameObject* object, GameObject* replacement)
{
    if (object == nullptr)
        return;
    if (replacement == nullptr)
    {
        RemoveEditableObject(object);
        return;
    }
    // The replacement takes over the same index, so a selected object's successor is selected
    // without touching m_selection.
    std::replace(m_objects.begin(), m_objects.end(), object, replacement);
}

void EditorComponent::RemoveEditableObject(GameObject* object)
{
    if (object == nullptr)
        return;
    // Runs backwards so that an erase shifts only entries already visited. With A B C B and C
    // selected at 2, removing B erases index 3 and leaves the selection, then erases index 1 and
    // lowers it to 1, where C now stands.
    for (size_t i = m_objects.size(); i-- > 0;)
    {
        if (m_objects[i] != object)
            continue;
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
        // Entries behind the removed one move up; the selected object stays selected.
        if (m_selection > static_cast<int32_t>(i))
            --m_selection;
        else if (m_selection == static_cast<int32_t>(i))
            m_selection = -1;
    }
}

// Null is allowed: Tab and copying then do nothing, while the held keys still work because they
// are read through Window.
void EditorComponent::AttachInput(InputHelper* input)
{
    m_input = input;
    if (m_input != nullptr)
    {
        m_input->AddKey(KEY_COPY);
        m_input->AddKey(GLFW_KEY_TAB);
    }
}

void EditorComponent::Initialize(DerEngine* engine)
{
    m_engine = engine;
    // The static_cast checks nothing, so whatever is stored under this key has to be an
    // InputHelper.
    AttachInput(static_cast<InputHelper*>(GlobalRegistry::GetInstance().GetPointer(REGISTRY_KEY_INPUT)));

    ResourceManager& resources = ResourceManager::GetInstance();
    // A shader of another type comes out of the cast as null. The drawing code tests each pointer,
    // so such a shader costs only its own part of the display.
    m_crossShader = std::dynamic_pointer_cast<CoordinateCrossShader>(resources.GetShader("coordinate cross"));
    m_textShader = std::dynamic_pointer_cast<TextShader>(resources.GetShader("text"));
    m_debugTextureShader = resources.GetShader("debugTexture");
    m_simpleColorShader = std::dynamic_pointer_cast<SimpleColorShader>(resources.GetShader("simpleColor"));
    m_font = resources.GetFont("arial normal");

    // Made before the camera view, which is given this target's depth texture. Without one the
    // view is still created, with texture 0.
    m_viewTexture = RenderTexture::GenerateDepthOnly(GL_DEPTH_STENCIL, VIEW_SIZE, VIEW_SIZE);
    GLuint depthTexture = m_viewTexture != nullptr ? m_viewTexture->GetDepthTexture() : 0;
    if (depthTexture == 0)
        LogInfo("There is no Depth Texture attached to RenderTexture");

    m_cameraDepthView = DebugTextureComponent::Create(depthTexture, m_debugTextureShader, COLOR_CHANNEL_DEPTH, 0,
                                                      VIEW_X0, VIEW_X1, VIEW_Y0, VIEW_Y1);
    if (engine != nullptr)
        engine->AddComponent(m_cameraDepthView, VIEW_ORDER, VIEW_ORDER);
    m_cameraDepthView->m_enabled = false;

    // Starts without a texture; TuneLight supplies one when a light with a shadow camera is
    // selected.
    m_shadowMapView = DebugTextureComponent::Create(0, m_debugTextureShader, COLOR_CHANNEL_DEPTH, 0, VIEW_X0, VIEW_X1,
                                                    VIEW_Y0, VIEW_Y1);
    if (engine != nullptr)
        engine->AddComponent(m_shadowMapView, VIEW_ORDER, VIEW_ORDER);
    m_shadowMapView->m_enabled = false;
}

// Each view leaves the engine before it is deleted, or the engine would keep a dangling pointer.
// Setting the pointers to null makes a second Finalize, and the destructor after it, harmless.
void EditorComponent::Finalize(DerEngine* engine)
{
    if (engine != nullptr && m_shadowMapView != nullptr)
        engine->RemoveComponent(m_shadowMapView);
    delete m_shadowMapView;
    m_shadowMapView = nullptr;
    if (engine != nullptr && m_cameraDepthView != nullptr)
        engine->RemoveComponent(m_cameraDepthView);
    delete m_cameraDepthView;
    m_cameraDepthView = nullptr;
    delete m_viewTexture;
    m_viewTexture = nullptr;
}

// Cycles through the objects and one extra stop, -1, for none. With count 3, Tab goes -1, 0, 1, 2,
// -1; with Shift, -1 + 3 = 2, then 1, 0, -1. With no objects both directions stay at -1.
int EditorComponent::StepSelection(int selection, int count, bool shift)
{
    // Backwards from none lands on the last object.
    int step = shift ? (selection == -1 ? count : -1) : 1;
    selection += step;
    if (selection < 0 || selection >= count)
        selection = -1;
    return selection;
}

// Update and Draw each ask anew instead of keeping the pointer, so an object removed between them
// is not touched.
GameObject* EditorComponent::GetSelectedObject() const
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_objects.size()))
        return nullptr;
    return m_objects[m_selection];
}

void EditorComponent::Update(const GameTime& gameTime)
{
    // Handled before the selection is read, so the other keys act on the newly chosen object in
    // this same call.
    if (m_input != nullptr && m_input->IsKeyPressed(GLFW_KEY_TAB))
        m_selection = StepSelection(m_selection, static_cast<int>(m_objects.size()), ShiftHeld());

    GameObject* object = GetSelectedObject();
    if (object == nullptr)
        return;

    float delta = static_cast<float>(gameTime.delta);
    GameObjectType type = object->GetType();
    // Both views cover the same rectangle, so each branch sets both of them; enabling one alone
    // could leave the other drawn over it.
    if (IsCamera(type))
    {
        SetViewEnabled(m_cameraDepthView, true);
        SetViewEnabled(m_shadowMapView, false);
        TuneCamera(*object, delta);
    }
    else if (IsLight(type))
    {
        SetViewEnabled(m_cameraDepthView, false);
        SetViewEnabled(m_shadowMapView, true);
        TuneLight(*object, delta);
    }
    else
    {
        SetViewEnabled(m_cameraDepthView, false);
        SetViewEnabled(m_shadowMapView, false);
    }

    // Moving comes before turning: with Ctrl held, this frame's step follows the axes the object
    // had before this frame's turn.
    Move(*object, delta);
    Turn(*object, delta);

    // Only the left Ctrl key copies.
    if (Held(GLFW_KEY_LCTRL) && m_input != nullptr && m_input->IsKeyPressed(KEY_COPY))
        Window::SetClipboardString(ClipboardText(*object));
}

void EditorComponent::TuneCamera(GameObject& object, float delta)
{
    auto* camera = dynamic_cast<Camera*>(&object);
    if (camera == nullptr)
        return;
    float sign = ShiftHeld() ? -1.0f : 1.0f;
    for (const ProjectionKey& k : PROJECTION_KEYS)
    {
        if (!Held(k.key))
            continue;
        // At delta 0.02, F1 with Shift changes m_fovY by 0.02 * -1 * 10 = -0.2.
        camera->*k.parameter += delta * sign * k.rate;
        // RenderCameraView draws with m_projection, not with the fields edited here, so the
        // projection is updated after each change.
        camera->UpdateProjection();
    }
}

// Points the shadow view at the depth of the light's first shadow camera, whatever the number of
// cameras, then applies the attenuation keys.
void EditorComponent::TuneLight(GameObject& object, float delta)
{
    auto* light = dynamic_cast<Lightsource*>(&object);
    if (light == nullptr)
        return;
    // A light without shadow cameras keeps the view's previous texture.
    if (light->GetShadowCameraCount() > 0 && m_shadowMapView != nullptr)
        m_shadowMapView->SetTexture(light->GetShadowCamera(0)->GetDepthTexture());

    // Tested after the texture is set, so a directional light still shows its shadow depth.
    if (!HasAttenuation(object.GetType()))
        return;
    auto* positional = dynamic_cast<PositionalLight*>(&object);
    if (positional == nullptr)
        return;
    bool ctrl = CtrlHeld();
    const int keys[2] = {GLFW_KEY_KP_ADD, GLFW_KEY_KP_SUBTRACT};
    // Plus and minus held together cancel out, apart from rounding. Half a second of plus adds
    // 0.05 to the linear term, or 0.005 to the quadratic one with Ctrl.
    for (int i = 0; i < 2; ++i)
    {
        if (!Held(keys[i]))
            continue;
        float sign = i == 0 ? 1.0f : -1.0f;
        if (ctrl)
        {
            positional->m_quadraticAttenuation += sign * delta * QUADRATIC_ATTENUATION_RATE;
            LogInfo("Quadratic Attenuation set to %f", double(positional->m_quadraticAttenuation));
        }
        else
        {
            positional->m_linearAttenuation += sign * delta * LINEAR_ATTENUATION_RATE;
            LogInfo("Linear Attenuation set to %f", double(positional->m_linearAttenuation));
        }
    }
}

void EditorComponent::Move(GameObject& object, float delta)
{
    float step = MOVE_RATE * delta;
    bool ctrl = CtrlHeld();
    glm::vec3 look(0.0f, 0.0f, -1.0f);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (ctrl)
    {
        look = object.GetLookDirection();
        up = object.GetUpDirection();
    }
    // For the default axes this gives (0, 0, -1) x (0, 1, 0) = (1, 0, 0); swapping the operands
    // would exchange left and right.
    glm::vec3 right = glm::cross(look, up);

    // Without Ctrl the steps run along the parent's axes: -Z is "up" on the arrow keys.
    struct MoveKey
    {
        int key;
        glm::vec3 plain;
        glm::vec3 own;
    };
    const MoveKey keys[] = {
        {GLFW_KEY_UP, {0.0f, 0.0f, -1.0f}, look},     {GLFW_KEY_DOWN, {0.0f, 0.0f, 1.0f}, -look},
        {GLFW_KEY_LEFT, {-1.0f, 0.0f, 0.0f}, -right}, {GLFW_KEY_RIGHT, {1.0f, 0.0f, 0.0f}, right},
        {GLFW_KEY_PAGEUP, {0.0f, 1.0f, 0.0f}, up},    {GLFW_KEY_PAGEDOWN, {0.0f, -1.0f, 0.0f}, -up},
    };
    // The steps of all held keys add up, so Up and Right together move the object by about 1.41
    // steps on the diagonal.
    for (const MoveKey& k : keys)
    {
        if (!Held(k.key))
            continue;
        object.m_position += (ctrl ? k.own : k.plain) * step;
        // m_position is written directly, so the version counter is raised by hand, once for each
        // held key.
        ++object.m_version;
    }
}

void EditorComponent::Turn(GameObject& object, float delta)
{
    float angle = TURN_RATE * delta;
    bool ctrl = CtrlHeld();
    struct TurnKey
    {
        int key;
        int axis; // 0 x / right, 1 y / up, 2 z / look
        float sign;
    };
    const TurnKey keys[] = {
        {GLFW_KEY_KP_0 + 8, 0, 1.0f},  {GLFW_KEY_KP_0 + 2, 0, -1.0f}, {GLFW_KEY_KP_0 + 4, 1, 1.0f},
        {GLFW_KEY_KP_0 + 6, 1, -1.0f}, {GLFW_KEY_KP_0 + 7, 2, 1.0f},  {GLFW_KEY_KP_0 + 9, 2, -1.0f},
    };
    // Held keys turn the object one after another in table order. Rotations about different axes
    // don't commute, so reordering the table changes the result of key combinations.
    for (const TurnKey& k : keys)
    {
        if (!Held(k.key))
            continue;
        float a = k.sign * angle;
        if (!ctrl)
        {
            if (k.axis == 0)
                object.RotateX(a);
            else if (k.axis == 1)
                object.RotateY(a);
            else
                object.RotateZ(a);
            continue;
        }
        // The object's own axes, taken anew before each key's turn.
        glm::vec3 look = object.GetLookDirection();
        glm::vec3 up = object.GetUpDirection();
        glm::vec3 axis = k.axis == 0 ? glm::cross(look, up) : (k.axis == 1 ? up : look);
        object.Rotate(a, axis);
    }
}

// An object that is no camera, or has another projection type, gives an empty string, which
// DrawLabel skips.
std::string EditorComponent::ProjectionText(GameObject& object)
{
    auto* camera = dynamic_cast<Camera*>(&object);
    if (camera == nullptr)
        return std::string();
    if (camera->m_projectionType == ProjectionType_Perspective)
        return Format("perspective: fov[%.2f], aspect[%.2f],\nnear[%.2f], far[%.2f]", double(camera->m_fovY),
                      double(camera->m_aspect), double(camera->m_zNear), double(camera->m_zFar));
    if (camera->m_projectionType == ProjectionType_Orthographic)
        return Format("ortho: left[%.2f], right[%.2f], top[%.2f], bottom[%.2f],\nnear[%.2f], far[%.2f]",
                      double(camera->m_left), double(camera->m_right), double(camera->m_top), double(camera->m_bottom),
                      double(camera->m_zNear), double(camera->m_zFar));
    return std::string();
}

std::string EditorComponent::ClipboardText(GameObject& object)
{
    glm::mat4 world = object.GetTransform();
    std::string text = "Copied from EditorComponent for GameObject[" + object.m_name + "]:\n";
    // Column 3 of a glm matrix is its translation, so this is the position in the world, whereas
    // m_position below is relative to the parent.
    text += Vec3ToCode(world[3].x, world[3].y, world[3].z, "position");
    text += "\n";
    text += Mat4ToCode(object.GetWorldRotation(), "rotation");

    if (object.GetParent() != nullptr)
    {
        text += "\n";
        text += Vec3ToCode(object.m_position.x, object.m_position.y, object.m_position.z, "localPosition");
        text += "\n";
        text += Mat4ToCode(object.m_rotation, "localRotation");
    }

    if (auto* camera = dynamic_cast<Camera*>(&object))
    {
        if (camera->m_projectionType == ProjectionType_Perspective)
            text += "\n" + Format("SetPerspectiveProjection(%.4f, %.4f, %.4f, %.4f)", double(camera->m_fovY),
                                  double(camera->m_aspect), double(camera->m_zNear), double(camera->m_zFar));
        else if (camera->m_projectionType == ProjectionType_Orthographic)
            text += "\n" + Format("SetOrthogonalProjection(%.4f, %.4f, %.4f, %.4f, %.4f, %.4f)", double(camera->m_left),
                                  double(camera->m_right), double(camera->m_top), double(camera->m_bottom),
                                  double(camera->m_zNear), double(camera->m_zFar));
    }

    if (HasAttenuation(object.GetType()))
    {
        // Six decimals keep small edits visible: 5 ms of the quadratic key changes the value by
        // 0.00005, which four decimals cannot hold.
        if (auto* light = dynamic_cast<PositionalLight*>(&object))
            text += "\n" + Format("lin.att[%.6f], quadr.att[%.6f]", double(light->m_linearAttenuation),
                                  double(light->m_quadraticAttenuation));
    }
    return text;
}

// Renders the models in the editable list, and no others, from the selected camera into
// m_viewTexture, whose depth m_cameraDepthView shows.
void EditorComponent::RenderCameraView(GameObject& object)
{
    auto* camera = dynamic_cast<Camera*>(&object);
    if (camera == nullptr || m_viewTexture == nullptr)
        return;

    std::vector<GameMesh*> meshes;
    for (GameObject* candidate : m_objects)
    {
        if (candidate == nullptr || candidate->GetType() != GameObjectType_Model)
            continue;
        // The static_cast relies on the type test above it, which also drops null entries.
        std::vector<GameMesh*> modelMeshes = static_cast<GameModel*>(candidate)->GetGameMeshes();
        meshes.insert(meshes.end(), modelMeshes.begin(), modelMeshes.end());
    }

    // Only the depth of this pass is kept (the target has no colour buffer).
    glViewport(0, 0, VIEW_SIZE, VIEW_SIZE);
    m_viewTexture->Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    // Without the depth clear, depths left from the previous frame would hide parts of this one.
    // It runs even without a shader, leaving an empty view instead of a stale one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_simpleColorShader)
    {
        m_simpleColorShader->Bind();
        m_simpleColorShader->Render(camera->GetViewMatrix(), camera->m_projection, meshes,
                                    glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
        m_simpleColorShader->Unbind();
    }
    m_viewTexture->Unbind();
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // The viewport is not part of the framebuffer binding, so Unbind alone would leave later
    // drawing squeezed into 256 x 256 pixels. The size comes from the registry, not from the
    // viewport set before.
    glViewport(0, 0, registry.m_width, registry.m_height);
}

// The caller has to bind m_textShader first, as Draw does around its group of labels.
void EditorComponent::DrawLabel(const std::string& string, float x, float y, float scale, bool highlight)
{
    if (string.empty() || !m_font || !m_textShader)
        return;
    Text text(string, m_font);
    text.SetColor(highlight ? glm::vec4(0.8f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f));
    text.SetPosition(glm::vec3(x, y, 0.0f));
    text.SetScale(scale);
    m_textShader->Render(IDENTITY_MATRIX, text, true);
}

void EditorComponent::Draw(const GameTime&)
{
    GameObject* object = GetSelectedObject();
    if (object == nullptr)
        return;

    // Stays empty for anything but a camera, so the last label below is then left out.
    std::string projection;
    if (IsCamera(object->GetType()))
    {
        projection = ProjectionText(*object);
        RenderCameraView(*object);
    }

    if (m_textShader)
    {
        glm::vec3 position = object->GetWorldPosition();
        m_textShader->Bind();
        // Keeps the scene's depths from hiding the labels. The test is switched on again
        // afterwards without asking what it was before, so later drawing finds it enabled.
        glDisable(GL_DEPTH_TEST);
        DrawLabel(object->m_name, 0.4f, -0.5f, 0.08f, true);
        DrawLabel(PositionToString(position.x, position.y, position.z), 0.4f, -0.6f, 0.046f, false);
        DrawLabel(RotationToString(object->GetWorldRotation()), 0.4f, -0.66f, 0.046f, false);
        DrawLabel(projection, 0.4f, -0.9f, 0.046f, false);
        glEnable(GL_DEPTH_TEST);
        m_textShader->Unbind();
    }

    // The cross is drawn through the scene's free-fly camera even when another camera is
    // active. Deliberate: it shows the object from where the person at the keyboard flies.
    auto* freeCamera = dynamic_cast<Camera*>(GlobalRegistry::GetInstance().GetGameObject(REGISTRY_KEY_CAMERA));
    // A registry without such a camera gives null here, and only the cross is left out.
    if (freeCamera != nullptr && m_crossShader)
    {
        // The shader object is shared and keeps its axes between frames; clearing them leaves just
        // the selected object's cross.
        m_crossShader->m_axes.clear();
        m_crossShader->AddGameObject(*object);
        m_crossShader->Bind();
        m_crossShader->Render(*freeCamera);
        m_crossShader->Unbind();
    }
}

} // namespace tav

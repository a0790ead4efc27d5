/*
 * Builds a scripted hallway scene, moves it along a timeline and draws it pass by pass. The
 * constructor ties the render passes to member pointers, and InitializeScene fills those pointers
 * before it initializes the passes. StartScript turns the time constants below into motions by
 * adding the scene's start time to each. While the scene runs, the update hooks dim the spotlight
 * and rebuild the titles, leaving the current title strings in two members. Draw and the mirror's
 * callback read those strings to decide whether a title is drawn. Draw then gathers one set of
 * lights, runs the offscreen passes, the scene pass, the composition and last the logo.
 */
#include "demo/HelloWorldScene.h"

#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "demo/DroneRig.h"
#include "demo/Easing.h"
#include "demo/SceneObjects.h"
#include "effects/CrazyText.h"
#include "effects/EditorComponent.h"
#include "effects/Text.h"
#include "engine/FourCC.h"
#include "engine/Log.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LookAtMotion.h"
#include "scene/QuadraticBezierMotion.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "scene/WarmUpFrame.h"
#include "shading/PlanarMirror.h"

#include <algorithm>

namespace tav
{

namespace
{

constexpr float TITLE_SCALE = 0.65f;
/// The spotlight loses this much intensity per second once it dims.
constexpr float SPOTLIGHT_DIM_RATE = 0.1f;
constexpr float DRONE_SHADOW_BIAS = 0.1f;

// The script's times (scene seconds).
constexpr double INSTITUTION_TITLE_FROM = 11.0;
constexpr double INSTITUTION_TITLE_UNTIL = 17.0;
constexpr double AUTHORS_TITLE_FROM = 21.0;
constexpr double AUTHORS_TITLE_UNTIL = 29.0;
// The flight ends at 25 s together with the focus glide, so the camera and the point it looks at
// come to the end of their paths at the same time.
constexpr double CAMERA_FLIES_FROM = 5.0;
constexpr double CAMERA_FLIES_UNTIL = 25.0;
constexpr double FOCUS_SWINGS_FROM = 5.0;
// Ends the swing and starts the glide. One constant for both keeps the two paths joined when the
// time is changed.
constexpr double FOCUS_GLIDES_FROM = 16.0;
constexpr double FOCUS_GLIDES_UNTIL = 25.0;
// None of the focus paths is timed between 25 and 32 s, nor between 40 and 42 s.
constexpr double FOCUS_TO_DRONE_FROM = 32.0;
constexpr double FOCUS_TO_DRONE_UNTIL = 40.0;
/// The focus stays in front of the drone strictly between these two.
constexpr double FOCUS_ON_DRONE_FROM = 42.0;
// MoveFocusObject stops at this time and the rising path starts at it. Separate values would leave
// a gap or let both place the focus at once.
constexpr double FOCUS_RISES_FROM = 61.0;
constexpr double FOCUS_RISES_UNTIL = 65.0;
// The drone's legs share their end times: 0 to 44 s at the start, 44 to 56 s to the hold, 56 to 65
// s held, 65 to 69 s away, then at rest. Moving one time changes the length of both legs that meet
// there.
constexpr double DRONE_FLIES_TO_HOLD = 44.0;
constexpr double DRONE_HOLDS = 56.0;
constexpr double DRONE_FLIES_AWAY = 65.0;
constexpr double DRONE_AWAY = 69.0;
// Far beyond the scene's 70 s, so the last leg does not run out while the scene plays.
constexpr double DRONE_REST_UNTIL = 200.0;
// Both clips start within the hold from 56 to 65 s, while the drone's path stands still.
constexpr double LIFT_UP_CLIP_AT = 59.0;
constexpr double LIFT_DOWN_CLIP_AT = 63.0;
constexpr double DRONE_TURNS_FROM = 64.0;
constexpr double DRONE_TURNS_UNTIL = 68.0;
// The look target sets off half a second after the drone begins to turn towards it and arrives
// half a second after the turn ends.
constexpr double LOOK_TARGET_MOVES_FROM = 64.5;
constexpr double LOOK_TARGET_MOVES_UNTIL = 68.5;

// Where the drone flies to at 44 s and holds from 56 s.
const glm::vec3 DRONE_HOLD(-9.614577f, 0.824396f, 9.354337f);
// Where it ends up after turning away.
const glm::vec3 DRONE_END(-12.811636f, 1.701914f, 2.472523f);

const glm::vec3 AUTHORS_POSITION(-12.89799f, 4.744096f, 3.405828f);
const glm::vec3 INSTITUTION_POSITION(17.63573f, 10.12146f, 2.939328f);

// The columns are the title's axes in the world. They are of unit length, at right angles and
// right-handed, so the matrix only turns the text. New values must keep this, or the title is
// skewed, scaled or mirrored.
glm::mat4 AuthorsRotation()
{
    return RotationFromColumns(glm::vec3(0.624114f, 0.010005f, -0.78127f), glm::vec3(-0.027971f, 0.999561f, -0.009543f),
                               glm::vec3(0.780834f, 0.027809f, 0.62412f));
}

// The third column here and the one in AuthorsRotation have a dot product of about -0.99, so the
// two titles face almost opposite ways.
glm::mat4 InstitutionRotation()
{
    return RotationFromColumns(glm::vec3(-0.734812f, -0.017552f, 0.678035f), glm::vec3(0.001074f, 0.999632f, 0.02704f),
                               glm::vec3(-0.678262f, 0.020598f, -0.734525f));
}

/// A title placed in the hallway and built at once (it is drawn this frame).
std::unique_ptr<Text> MakeTitle(const std::string& line, const std::shared_ptr<Font>& font, const glm::vec3& position,
                                const glm::mat4& rotation)
{
    auto text = std::make_unique<Text>(line, font);
    text->SetPosition(position);
    // A fresh Text is unrotated, so its rotation times the placement is the placement itself.
    text->SetRotation(rotation * text->m_rotation);
    text->SetScale(TITLE_SCALE);
    text->BuildGeometry();
    return text;
}

} // namespace

// The model lists take the addresses of the pointer members, because the models themselves do not
// exist yet: the pointers are null until CreateDrone and CreateSet run. The title passes refer to
// their unique_ptr members in the same way, so they follow each replacement. The class declares
// its passes after the models, lights and titles, so what they refer to is constructed before them
// and destroyed after them. Keep that order in the header.
HelloWorldScene::HelloWorldScene()
    : SceneBase(20000, SmokeSettings(), SmokeSettings()),
      m_sun(0.7f, 0.7f, glm::vec3(1.0f, -1.0f, 1.0f)), m_ceilingLights{MakePositionalLight(HALLWAY_CEILING_LIGHTS[0]),
                                                                       MakePositionalLight(HALLWAY_CEILING_LIGHTS[1]),
                                                                       MakePositionalLight(HALLWAY_CEILING_LIGHTS[2]),
                                                                       MakePositionalLight(HALLWAY_CEILING_LIGHTS[3]),
                                                                       MakePositionalLight(HALLWAY_CEILING_LIGHTS[4])},
      m_flashLight(MakePositionalLight(DRONE_FLASH_LIGHT)), m_spotlight(1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f),
      m_ssaoPass(m_targets, ModelList{&m_drone}, ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      m_mirrorPass(m_targets, m_planarMirror, m_hallwayWindows, ModelList{&m_drone},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}, {&m_smoke1, &m_smoke2}),
      m_authorsTextPass({&m_authorsTitle}), m_institutionTextPass({&m_institutionTitle}),
      m_heatMaskPass(m_targets, m_frameState, m_heatSphere, ModelList{&m_hallway}, ModelList{&m_drone}),
      m_shadowPass(m_frameState, 0.5f, 1.1f, ModelList{&m_drone},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      // The drone leaves the sun's box only where it docks, in the start room, and there it is
      // lit as the room is, by the sun unshadowed. The box's edge runs through the room, so on
      // its way out the drone is inside the box, where the map shades it, before it reaches the
      // hallway: no frame changes its light at once.
      m_dronePass("blinnphong animation", ModelList{&m_drone}, "", LitModelPass::Sun::LitBeyondItsBox),
      // The start room lies beyond the sun's shadow box, which holds all the sun lets into the
      // hallway: the sun lights it unshadowed.
      m_startRoomPass("blinnphong", ModelList{&m_startRoom}, "", LitModelPass::Sun::Unshadowed),
      m_setPass("blinnphong", ModelList{&m_hallway, &m_bigDoor, &m_smallDoor}, "blinnphong nm"),
      m_windowPass(m_targets, m_hallwayWindows), m_ssaoApply(m_targets),
      m_particlePass("smoke particles", {&m_smoke1, &m_smoke2}),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::After(DEPTH_OF_FIELD_FROM), false}),
      m_logoPass("tav logo")
{
    m_ambient = glm::vec3(0.025f);
    m_flashTimerFrom = FLASH_FROM;

    // StartScript reads this position back as the start of the camera's flight, so a change here
    // moves the start of the path too.
    m_demoCamera.SetPosition(glm::vec3(23.413042f, 14.811281f, -28.8244f));

    SetUpHallwaySun(m_sun);
    for (size_t i = 0; i < CEILING_LIGHTS; ++i)
        m_ceilingLights[i].SetPosition(HALLWAY_CEILING_LIGHTS[i].position);

    // Draw renders the spotlight's shadow map through this camera, which it gets as
    // GetShadowCamera(0).
    m_spotlight.CreateShadowCamera(512, 512);
    m_spotlight.SetPosition(glm::vec3(7.993069f, 0.005765f, -4.059916f));
    m_spotlight.SetRotation(RotationFromColumns(glm::vec3(0.136392f, 0.296774f, 0.945157f),
                                                glm::vec3(-0.225613f, -0.919697f, 0.321337f),
                                                glm::vec3(0.964623f, -0.257069f, -0.058483f)));

    PlaceHallwaySmoke(m_smoke1, m_smoke2);

    // The same point as focusSwingEnd in StartScript, so the swing leaves from here and comes back
    // here. Change both together if the path is to stay a loop.
    m_focusObject.SetPosition(glm::vec3(16.596657f, 8.176939f, 12.43389f));
    m_lookTarget.SetName("Drone look helper");
}

// Defined here and not in the header, because the header only forward-declares Text and a
// unique_ptr needs the complete type to delete it.
HelloWorldScene::~HelloWorldScene() = default;

std::string HelloWorldScene::InstitutionLine()
{
    return "The Morvane developers\nReal-Time Graphics,  2012/13";
}

// The leading spaces place the shorter lines under the first one. CreateTitles removes the last
// character, the colon, for its first Text, while the script gets the whole string.
std::string HelloWorldScene::AuthorsLine()
{
    return " The Morvane developers\n     and\ntheir friends\n     present:";
}

// At 0.5 s and 20 s the light is in, at 5 s and 41 s it is out. Dimming starts at 32 s and takes
// 0.1 per second, so about 0.2 of the intensity is left when the window closes at 40 s.
const TimeWindow HelloWorldScene::SPOTLIGHT_LIT = TimeWindow::Before(1.0).Or(TimeWindow::Between(11.0, 40.0));
const TimeWindow HelloWorldScene::LOGO_SHOWN = TimeWindow::Between(LOGO_FROM, LOGO_UNTIL);
// This window has no end of its own. LogoAlpha tests LOGO_SHOWN first, and that ends the fade at
// 45.5 s.
const TimeWindow HelloWorldScene::LOGO_FADING = TimeWindow::After(LOGO_FADE_FROM);

bool HelloWorldScene::IsSpotlightLit(double sceneTime)
{
    return SPOTLIGHT_LIT.Holds(sceneTime);
}

// Outside the window the alpha is left untouched, so a caller may read it only after a true
// result.
bool HelloWorldScene::LogoAlpha(double sceneTime, float* alpha)
{
    if (!LOGO_SHOWN.Holds(sceneTime))
        return false;
    float a = 1.0f;
    if (LOGO_FADING.Holds(sceneTime))
    {
        // s runs from 0 to 1 over the last 2.5 s, and squaring it makes the fade start slowly and
        // end fast. At 44.25 s, s is 0.5 and alpha 0.75; at 45 s, s is 0.8 and alpha 0.36.
        const double s = (sceneTime - LOGO_FADE_FROM) / (LOGO_UNTIL - LOGO_FADE_FROM);
        a = static_cast<float>(1.0 - s * s);
    }
    // A null pointer is accepted, for callers that only ask whether the logo is shown.
    if (alpha)
        *alpha = a;
    return true;
}

// Either model may come back null, so each is tested before it is placed, and the scene goes on
// without it. The sphere is created first because it is attached to the drone at the end.
void HelloWorldScene::CreateDrone()
{
    m_heatSphere = CreateModel("sphere");
    if (m_heatSphere)
        PlaceHeatSphere(*m_heatSphere);

    // The drone's materials are its own, so its shadow bias does not reach other scenes' drones.
    m_drone = CreateModel("drone", true);
    if (m_drone)
    {
        for (GameMesh* mesh : m_drone->GetGameMeshes())
            if (mesh && mesh->m_material)
                mesh->m_material->m_shadowBias = DRONE_SHADOW_BIAS;
        // StartScript takes this as the place where the drone waits until 44 s.
        m_drone->SetPosition(glm::vec3(-35.379658f, 0.0f, 33.18209f));
        // HalfTurnY stands on the right, so with glm's column vectors it acts first, in the
        // model's own space, before the drone is turned into the room.
        m_drone->SetRotation(RotationFromColumns(glm::vec3(-0.683851f, 0.0f, -0.729618f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                 glm::vec3(0.729618f, 0.0f, -0.683851f)) *
                             HalfTurnY());
    }
    // The flash light and the heat sphere ride on the drone: their positions are local to it.
    AttachIfPresent(m_drone, &m_flashLight);
    m_flashLight.SetPosition(DRONE_FLASH_LIGHT.position);
    AttachIfPresent(m_drone, m_heatSphere);
}

// The hallway comes first because the windows, the start room and the doors are attached to it and
// so share its rotation. The mirror is derived from the windows only once they are attached to the
// turned hallway.
void HelloWorldScene::CreateSet()
{
    m_hallway = CreateModel("hallway");
    if (m_hallway)
        m_hallway->SetRotation(RotationFromColumns(glm::vec3(-0.678913f, 0.0f, -0.734218f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.734218f, 0.0f, -0.678913f)));
    m_hallwayWindows = CreateModel("hallway windows");
    AttachIfPresent(m_hallway, m_hallwayWindows);
    m_planarMirror = MirrorFromWindows(GetName(), m_hallwayWindows);

    m_startRoom = CreateModel("startRaum");
    m_bigDoor = CreateModel("bigDoor");
    m_smallDoor = CreateModel("smallDoor");
    AttachIfPresent(m_hallway, m_startRoom);
    AttachIfPresent(m_hallway, m_bigDoor);
    AttachIfPresent(m_hallway, m_smallDoor);
}

// The mirror's callback looks at m_authorsString each time it runs, so the reflection follows the
// current string and not the one present now. It uses the matrices of the mirror view, where Draw
// uses the camera's. Unlike Draw, it does not draw the title just because a warm-up frame is
// active.
void HelloWorldScene::InitializePasses()
{
    m_ssaoPass.Initialize();
    m_mirrorPass.Initialize();
    m_authorsTextPass.Initialize();
    m_institutionTextPass.Initialize();
    m_heatMaskPass.Initialize();
    m_shadowPass.Initialize();
    m_dronePass.Initialize();
    m_startRoomPass.Initialize();
    m_setPass.Initialize();
    m_windowPass.Initialize();
    m_ssaoApply.Initialize();
    m_particlePass.Initialize();
    m_compositionPass.Initialize();
    m_logoPass.Initialize();

    // The mirror shows the authors' title while its string is not empty, with the counter-clockwise
    // winding back (the text is a flat quad list seen from its front).
    m_mirrorPass.SetExtras(
        [this](const MirrorView& view)
        {
            if (!m_authorsString.empty())
                m_authorsTextPass.Run(view.projection * view.view);
        });
}

void HelloWorldScene::CreateTitles()
{
    // A missing font is only logged. The Texts are still created with the null font, so the rest
    // of the scene goes on.
    m_titleFont = ResourceManager::GetInstance().GetFont("consolas bold");
    if (!m_titleFont)
        LogWarning("HelloWorldScene: font \"consolas bold\" is not loaded; the titles show nothing");
    // Update replaces both before either is drawn; they exist so that the editor has its first entry.
    std::string authors = AuthorsLine();
    authors.pop_back();
    m_authorsTitle = std::make_unique<Text>(authors, m_titleFont);
    m_institutionTitle = std::make_unique<Text>(InstitutionLine(), m_titleFont);
    // Empty strings keep Draw and the mirror from showing these first Texts in normal frames until
    // the scripts supply text.
    m_authorsString.clear();
    m_institutionString.clear();
}

// The order matters: the passes are initialized once the model pointers are filled, and the
// targets are created after CreateSet because they take the mirror it makes.
void HelloWorldScene::InitializeScene(DerEngine*)
{
    CreateDrone();
    CreateSet();
    InitializePasses();
    CreateHallwayTargets(m_targets, SceneTarget::HeatMask, m_planarMirror);
    // Filled and uploaded like every scene's dust, but this scene never draws it.
    FillHallwayDust(m_dust);
}

void HelloWorldScene::InitializeTexts(DerEngine*)
{
    CreateTitles();
}

// The list holds raw pointers, so whoever replaces a listed object must tell the editor, as
// UpdateTitles does for the title. Entries can be null, for instance when a model was not created.
// The title has to stay first, since the editor starts with that entry.
std::vector<std::pair<GameObject*, std::string>> HelloWorldScene::EditableObjects()
{
    std::vector<std::pair<GameObject*, std::string>> objects = {
        {m_authorsTitle.get(), "Text"},
        {&m_demoCamera, "Demo Cam"},
        {m_quakeCamera.get(), "Quake Cam"},
        {m_heatSphere, "Heat Sphere"},
        {&m_focusObject, "Focus GameObject"},
        {&m_sun, "Directional Light"},
        {m_sun.GetShadowCamera(0), "dirLight ShadowCamera(0)"},
        {&m_spotlight, "Spotlight"},
        {m_spotlight.GetShadowCamera(0), "spotLight ShadowCamera(0)"},
        {m_hallway, "Hallway"},
        {m_drone, "Drone"},
        {&m_lookTarget, "Drone look helper"}};
    for (size_t i = 0; i < CEILING_LIGHTS; ++i)
        objects.emplace_back(&m_ceilingLights[i], "posLight" + std::to_string(i + 1));
    // The constructor fills five ceiling lights, which take the labels posLight1 to posLight5.
    // This label is written out by hand and has to follow if their number changes.
    objects.emplace_back(&m_flashLight, "posLight6");
    objects.emplace_back(&m_smoke1, "smoke1");
    objects.emplace_back(&m_smoke2, "smoke2");
    return objects;
}

// The text passes refer to the unique_ptr members and not to the Texts, so after this they find
// null there.
void HelloWorldScene::FinalizeTexts(DerEngine*)
{
    m_authorsTitle.reset();
    m_institutionTitle.reset();
}

void HelloWorldScene::FinalizeScene(DerEngine*)
{
    // Deleting the drone unlinks the flash light and the heat sphere from it.
    GameModel::Delete(m_startRoom);
    GameModel::Delete(m_bigDoor);
    GameModel::Delete(m_smallDoor);
    GameModel::Delete(m_drone);
    GameModel::Delete(m_hallway);
    // The windows and the heat sphere are deleted after the hallway and the drone that carry them.
    // This relies on the deletion of a parent leaving its children alive.
    GameModel::Delete(m_hallwayWindows);
    GameModel::Delete(m_heatSphere);
}

// Motions work in absolute time, so each script time is offset by t0: with a start at 100 s, the
// camera flies from 105 to 125 s. The start positions are read from the objects as they stand now,
// so they must be placed before this runs. The motions are only appended to m_motions.
void HelloWorldScene::StartScript(DerEngine*, const GameTime&)
{
    const double t0 = m_sceneStartTime;
    // The 0 for a missing seed is not used, since both scripts then take the constructor without a
    // seed. With a seed of 10 the titles get 13 and 14, so each has its own repeatable sequence.
    const uint32_t titleSeed = m_randomSeed ? *m_randomSeed : 0u;
    const double institutionFrom = t0 + INSTITUTION_TITLE_FROM;
    const double institutionUntil = t0 + INSTITUTION_TITLE_UNTIL;
    const double authorsFrom = t0 + AUTHORS_TITLE_FROM;
    const double authorsUntil = t0 + AUTHORS_TITLE_UNTIL;
    m_institutionScript =
        m_randomSeed ? std::make_shared<CrazyText>(InstitutionLine(), institutionFrom, institutionUntil, titleSeed + 3)
                     : std::make_shared<CrazyText>(InstitutionLine(), institutionFrom, institutionUntil);
    m_authorsScript = m_randomSeed
                          ? std::make_shared<CrazyText>(AuthorsLine(), authorsFrom, authorsUntil, titleSeed + 4)
                          : std::make_shared<CrazyText>(AuthorsLine(), authorsFrom, authorsUntil);

    // These stand in when there is no drone, so that the focus paths still have defined ends. The
    // point in front of the drone is then (0, 3.25, -2.35).
    glm::vec3 dronePosition(0.0f);
    glm::vec3 droneUp(0.0f, 1.0f, 0.0f);
    glm::vec3 droneLook(0.0f, 0.0f, -1.0f);
    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(MakeFourCC("sud"), 0.5);
        // Column 3 of a glm transform is the translation.
        dronePosition = glm::vec3(m_drone->GetTransform()[3]);
        droneUp = m_drone->GetUpDirection();
        droneLook = m_drone->GetLookDirection();
    }
    const glm::vec3 focusStart(m_focusObject.GetTransform()[3]);
    const glm::vec3 cameraStart(m_demoCamera.GetTransform()[3]);
    // The offsets 3.25 up and 2.35 ahead come back in MoveFocusObject and in the last focus path.
    // If one of the three differs, the focus jumps where they hand over.
    const glm::vec3 inFrontOfDrone = dronePosition + 3.25f * droneUp + 2.35f * droneLook;
    // The glide ends here at 25 s and the next path starts here at 32 s, so the focus goes on from
    // where it stopped.
    const glm::vec3 focusGlide(-9.89752f, 4.81413f, 1.196103f);
    const glm::vec3 focusSwingEnd(16.596657f, 8.176939f, 12.43389f);

    auto add = [this](const std::shared_ptr<Motion>& motion) { m_motions.push_back(motion); };

    // Start and end are the same point unless the focus was moved beforehand, so the control point
    // pulls the path out and back. Its middle lies halfway to that point, at about x 13.54 and z
    // 3.45.
    add(std::make_shared<QuadraticBezierMotion>(&m_focusObject, focusStart,
                                                glm::vec3(10.476541f, 8.517625f, -5.529728f), focusSwingEnd,
                                                t0 + FOCUS_SWINGS_FROM, t0 + FOCUS_GLIDES_FROM));
    auto glide = std::make_shared<StraightMotion>(&m_focusObject, focusSwingEnd, focusGlide, t0 + FOCUS_GLIDES_FROM,
                                                  t0 + FOCUS_GLIDES_UNTIL);
    glide->SetEasing(EaseOutQuad);
    add(glide);
    add(std::make_shared<StraightMotion>(&m_focusObject, focusGlide, inFrontOfDrone, t0 + FOCUS_TO_DRONE_FROM,
                                         t0 + FOCUS_TO_DRONE_UNTIL));
    add(std::make_shared<StraightMotion>(&m_demoCamera, cameraStart, glm::vec3(-4.160627f, 3.128291f, 4.210615f),
                                         t0 + CAMERA_FLIES_FROM, t0 + CAMERA_FLIES_UNTIL));
    // The camera is turned towards the focus object, so the focus paths above also steer the view.
    add(std::make_shared<LookAtMotion>(&m_demoCamera, &m_focusObject));
    // Equal ends make this a hold: the drone stays at its starting place until it leaves at 44 s.
    add(std::make_shared<StraightMotion>(m_drone, dronePosition, dronePosition, t0 + 0.0, t0 + DRONE_FLIES_TO_HOLD));
    auto toHold = std::make_shared<StraightMotion>(m_drone, dronePosition, DRONE_HOLD, t0 + DRONE_FLIES_TO_HOLD,
                                                   t0 + DRONE_HOLDS);
    toHold->SetEasing(EaseOutQuad);
    add(toHold);
    add(std::make_shared<StraightMotion>(m_drone, DRONE_HOLD, DRONE_HOLD, t0 + DRONE_HOLDS, t0 + DRONE_FLIES_AWAY));
    auto away =
        std::make_shared<StraightMotion>(m_drone, DRONE_HOLD, DRONE_END, t0 + DRONE_FLIES_AWAY, t0 + DRONE_AWAY);
    away->SetEasing(EaseOutQuad);
    add(away);
    add(std::make_shared<StraightMotion>(m_drone, DRONE_END, DRONE_END, t0 + DRONE_AWAY, t0 + DRONE_REST_UNTIL));
    // The path starts ten units ahead of the held drone, along the look direction read above. The
    // drone therefore begins its turn from its present heading and swings round as the target
    // moves off.
    add(std::make_shared<StraightMotion>(&m_lookTarget, DRONE_HOLD + 10.0f * droneLook,
                                         glm::vec3(-24.86305f, 14.947323f, -30.223963f), t0 + LOOK_TARGET_MOVES_FROM,
                                         t0 + LOOK_TARGET_MOVES_UNTIL));
    add(std::make_shared<TimedLookAtMotion>(m_drone, t0 + DRONE_TURNS_FROM, t0 + DRONE_TURNS_UNTIL, &m_lookTarget));
    add(std::make_shared<UserDefinedMotion>([this](GameObject* object, const GameTime& gameTime)
                                            { MoveFocusObject(object, gameTime); }));
    // The sine counts from elapsed 0, not from the scene start.
    add(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.1f));
    add(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("leup"), 1, t0 + LIFT_UP_CLIP_AT, 1.0f));
    add(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("ledn"), 1, t0 + LIFT_DOWN_CLIP_AT, 2.0f));
    // The start is what MoveFocusObject computes for a drone at DRONE_HOLD with its opening
    // orientation, so the focus is handed over at 61 s without a large jump. The small sine
    // movement of the drone is not part of it.
    add(std::make_shared<StraightMotion>(&m_focusObject, DRONE_HOLD + 2.35f * droneLook + 3.25f * droneUp,
                                         glm::vec3(-23.822994f, 19.655712f, -15.6551f), t0 + FOCUS_RISES_FROM,
                                         t0 + FOCUS_RISES_UNTIL));
}

// The position is computed from the drone's transform in each frame, so the focus follows the
// drone on its flight from 44 to 56 s. Both limits are exclusive. The object passed in is ignored,
// and m_focusObject is moved directly.
void HelloWorldScene::MoveFocusObject(GameObject*, const GameTime& gameTime)
{
    if (!(gameTime.elapsed > m_sceneStartTime + FOCUS_ON_DRONE_FROM &&
          gameTime.elapsed < m_sceneStartTime + FOCUS_RISES_FROM) ||
        !m_drone)
        return;
    const glm::vec3 drone(m_drone->GetTransform()[3]);
    m_focusObject.SetPosition(drone + 2.35f * m_drone->GetLookDirection() + 3.25f * m_drone->GetUpDirection());
}

void HelloWorldScene::UpdateAfterHeatFactor(const GameTime& gameTime)
{
    DimSpotlight(gameTime);
}

void HelloWorldScene::UpdateBeforeMotions(const GameTime& gameTime)
{
    UpdateTitles(gameTime);
}

// The intensity falls by the frame time and not by the clock: a 0.02 s frame takes away 0.002, and
// ten seconds of frames bring 1.0 to zero. The lower limit of 0 keeps a long frame from making the
// light negative. Once at zero, the method returns early.
void HelloWorldScene::DimSpotlight(const GameTime& gameTime)
{
    if (!(gameTime.elapsed > m_sceneStartTime + SPOTLIGHT_DIMS_FROM) || !(m_spotlightIntensity > 0.0f))
        return;
    m_spotlightIntensity =
        std::max(0.0f, m_spotlightIntensity - SPOTLIGHT_DIM_RATE * static_cast<float>(gameTime.delta));
    m_spotlight.m_diffuse = glm::vec3(m_spotlightIntensity);
    m_spotlight.m_specular = glm::vec3(m_spotlightIntensity);
}

// The scripts are null until StartScript has run, and the titles are then left alone. For a string
// that is not empty, a new Text is built in each update. For an empty one the old Text stays, so
// the editor's pointer to it remains valid, and the empty string alone hides the title.
void HelloWorldScene::UpdateTitles(const GameTime& gameTime)
{
    if (m_authorsScript)
    {
        m_authorsString = m_authorsScript->GetText(gameTime);
        if (!m_authorsString.empty())
        {
            std::unique_ptr<Text> title = MakeTitle(m_authorsString, m_titleFont, AUTHORS_POSITION, AuthorsRotation());
            title->SetName("Text");
            // The editor's first entry moves to the new title before the old one is freed.
            if (m_editor)
                m_editor->ReplaceEditableObject(m_authorsTitle.get(), title.get());
            m_authorsTitle = std::move(title);
        }
    }
    if (m_institutionScript)
    {
        m_institutionString = m_institutionScript->GetText(gameTime);
        if (!m_institutionString.empty())
        {
            // This title is not among the editor's objects, so it can be replaced without telling
            // the editor.
            m_institutionTitle =
                MakeTitle(m_institutionString, m_titleFont, INSTITUTION_POSITION, InstitutionRotation());
        }
    }
}

LightData HelloWorldScene::MakeLightData(const GameTime& gameTime)
{
    return MakeLightData(gameTime, IsFlashLit(gameTime));
}

// This scene can give its lights for any time, so the optional is filled in every case.
std::optional<LightData> HelloWorldScene::FrameLightsAt(const GameTime& gameTime, bool flashLit)
{
    return MakeLightData(gameTime, flashLit);
}

// The ceiling lights go in first, and the flash light follows them only while it is lit, so the
// number of positional lights changes between frames.
LightData HelloWorldScene::MakeLightData(const GameTime& gameTime, bool flashLit)
{
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    lights.AddDirectionalLight(&m_sun);
    for (PositionalLight& light : m_ceilingLights)
        lights.AddPositionalLight(&light);
    if (flashLit)
        lights.AddPositionalLight(&m_flashLight);
    lights.SetDirectionalLightShadow(&m_sun);
    // The spotlight and its shadow are added together, so the frame's lights do not name a shadow
    // for a light that is out.
    if (IsSpotlightLit(SceneTime(gameTime)))
    {
        lights.AddSpotlight(&m_spotlight);
        lights.SetSpotlightShadows(&m_spotlight);
    }
    return lights;
}

void HelloWorldScene::Draw(const GameTime& gameTime)
{
    // Without a camera nothing is drawn, and m_lastComposition keeps the value of the previous
    // frame.
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Built once, so the mirror, the models and the particles are lit alike within a frame.
    const LightData lights = MakeLightData(gameTime);

    m_mirrorPass.Run(camera, lights, t);
    m_heatMaskPass.Run(camera, t);
    // Both shadow maps every frame, whether or not the spotlight is lit.
    if (ShadowCamera* sunCamera = m_sun.GetShadowCamera(0))
        m_shadowPass.Run(*sunCamera, t);
    if (ShadowCamera* spotCamera = m_spotlight.GetShadowCamera(0))
        m_shadowPass.Run(*spotCamera, t);

    // Three exact reorderings save time: the SSAO chain runs just before the scene pass, the set
    // before the start room it hides, and the sky after the opaque models.
    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    // The draws up to EndScenePass belong to one pass. The composition works on its result, so
    // anything that should get the depth of field or the heat effect has to be drawn before
    // EndScenePass.
    BeginScenePass();
    m_dronePass.Run(camera, lights, t);
    // The hallway and its doors before the start room at its far end: what they hide of the room
    // is then never shaded.
    m_setPass.Run(camera, lights, t);
    m_startRoomPass.Run(camera, lights, t);
    DrawSkybox();
    // The panes come after the opaque models and the sky, so what is seen through them is already
    // in the picture.
    m_windowPass.Run(camera);
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    // A title whose script answers the empty string is not drawn, although its last Text stays;
    // a warm-up frame draws both, so their draw state is compiled before they first show.
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    if (!m_authorsString.empty() || WarmUpFrame::Active())
        m_authorsTextPass.Run(viewProjection);
    if (!m_institutionString.empty() || WarmUpFrame::Active())
        m_institutionTextPass.Run(viewProjection);
    EndScenePass();

    // The composition leaves the viewport at the window's size for the logo.
    m_lastComposition = m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
    float alpha = 0.0f;
    // The logo is drawn over the finished composition, so the depth of field and the heat effect
    // do not touch it.
    if (LogoAlpha(t, &alpha))
        m_logoPass.Run(glm::vec4(1.0f, 1.0f, 1.0f, alpha));
}

} // namespace tav

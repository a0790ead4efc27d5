/*
 * Turns the scene picture into the final one. Run asks Choose which composition applies, notes its
 * inputs for the getters, sets the viewport and clear colour, then either clears and stops or lets
 * DrawPicture bind and render the matching program. Initialize has to come first: until it has
 * fetched the programs they are null, and Run only clears. Nothing here binds a frame buffer
 * itself, so the viewport and the clears apply to the one bound when Run is called.
 */
#include "demo/passes/CompositionPass.h"

#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GameTime.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "shading/DOFandHeatShader.h"
#include "shading/HeatDistortionShader.h"
#include "shading/ScreenPlaneShader.h"

#include <utility>

namespace tav
{

CompositionPass::CompositionPass(SceneTargets& targets, GameObject& focusObject, CompositionSettings settings)
    : m_targets(targets), m_focusObject(focusObject), m_settings(std::move(settings))
{
}

Composition CompositionPass::Choose(const CompositionSettings& settings, double sceneTime, bool dofEnabled)
{
    // Wins over both the switch and the window, and Initialize relies on that: under plainCopy it
    // fetches no other program.
    if (settings.plainCopy)
        return Composition::PlainCopy;
    // The && binds tighter than the ?:, so depth of field needs the switch on and the time inside
    // the window; failing either gives heat distortion alone.
    return dofEnabled && settings.dofWindow.Holds(sceneTime) ? Composition::DofAndHeat : Composition::HeatDistortion;
}

float CompositionPass::FocusDepth(Camera& camera, GameObject& focusObject)
{
    // Column 3 of the transform is the object's translation, so the focus is its origin and not
    // the nearest point of its surface.
    const glm::vec4 p = camera.GetProjectionMatrix() * camera.GetViewMatrix() *
                        glm::vec4(glm::vec3(focusObject.GetTransform()[3]), 1.0f);
    // Dividing by w gives a depth from -1 (near plane) to 1 (far plane), which the default depth
    // range maps to 0..1: 0.96 becomes 0.98.
    return (p.z / p.w) * 0.5f + 0.5f;
}

void CompositionPass::Initialize()
{
    if (m_settings.plainCopy)
    {
        m_screenPlane = FetchPassProgramAs<ScreenPlaneShader>("screen plane");
        return;
    }
    // Both programs are fetched, because the switch and the scene time can change the choice from
    // one Run to the next.
    m_dofAndHeat = FetchPassProgramAs<DOFandHeatShader>("dof and heat");
    m_heatDistortion = FetchPassProgramAs<HeatDistortionShader>("heat distortion");
    m_heatNoise = ResourceManager::GetInstance().GetTexture("heat distortion");
}

Composition CompositionPass::Run(const GameTime& gameTime, Camera& camera, float heatFactor, double sceneTime)
{
    PassProfiler::Scope profile("composition");
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const Composition composition = Choose(m_settings, sceneTime, registry.m_dofEnabled);
    const RenderTexture* scene = m_targets.GetSceneRT();
    const RenderTexture* heatMask = composition == Composition::PlainCopy ? nullptr : m_targets.GetHeatMaskRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_received.source = scene;
    m_received.mask = heatMask;
    // The shader time starts as absent; DrawPicture fills it in once it gets past the plain copy,
    // so it also stays absent when nothing is drawn.
    m_receivedValues = Values{heatFactor, composition, false, 0.0f};

    glViewport(0, 0, registry.m_width, registry.m_height);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);

    // DrawPicture dereferences the chosen program, and for depth of field the scene target too, so
    // both are checked here.
    const bool draws = composition == Composition::PlainCopy    ? m_screenPlane != nullptr
                       : composition == Composition::DofAndHeat ? m_dofAndHeat && scene
                                                                : m_heatDistortion != nullptr;
    if (!draws)
    {
        // The only colour clear: the green set above shows just when the picture cannot be drawn.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return composition;
    }
    // The picture covers every pixel, so the colour needs no clear; the depth does: the window is
    // left as a clear leaves it, at the far depth, and the quad (at the middle depth) writes none.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Must follow the clear, since the depth mask also blocks glClear from writing depth. It is
    // set back to true after drawing so that later clears and draws write depth again.
    glDepthMask(GL_FALSE);
    DrawPicture(composition, gameTime, camera, heatFactor, scene, heatMask);
    glDepthMask(GL_TRUE);
    return composition;
}

void CompositionPass::DrawPicture(Composition composition, const GameTime& gameTime, Camera& camera, float heatFactor,
                                  const RenderTexture* scene, const RenderTexture* heatMask)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    if (composition == Composition::PlainCopy)
    {
        m_screenPlane->Bind();
        m_screenPlane->Render(glm::mat4(1.0f), SceneTargets::ColorTextureOf(scene), glm::vec4(1.0f));
        m_screenPlane->Unbind();
        return;
    }

    // The distortion runs on the loop's clock, not on the scene's.
    const float time = static_cast<float>(gameTime.elapsed) * 2.0f;
    // Twice the loop's elapsed time, so 3.5 gives 7.0; recorded exactly as the program receives
    // it.
    m_receivedValues.hasShaderTime = true;
    m_receivedValues.shaderTime = time;
    // Without the noise texture the name is 0, which is GL's "no texture".
    const GLuint noise = m_heatNoise ? m_heatNoise->GetHandle() : 0;
    if (composition == Composition::DofAndHeat)
    {
        m_dofAndHeat->Bind();
        // The focus depth is worked out at every draw, so it follows both the camera and the focus
        // object.
        m_dofAndHeat->Render(*scene, FocusDepth(camera, m_focusObject), m_settings.lensPixels, time, noise,
                             registry.m_aspect, heatFactor, SceneTargets::ColorTextureOf(heatMask));
        m_dofAndHeat->Unbind();
        return;
    }
    m_heatDistortion->Bind();
    m_heatDistortion->Render(SceneTargets::ColorTextureOf(scene), noise, registry.m_aspect, heatFactor,
                             SceneTargets::ColorTextureOf(heatMask), glm::vec4(1.0f), time);
    m_heatDistortion->Unbind();
}

} // namespace tav

#include "demo/passes/ShadowMapPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/GameModel.h"
#include "scene/Lightsource.h"
#include "scene/ShadowCamera.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"

namespace tav
{

ShadowMapPass::ShadowMapPass(float offsetFactor, float offsetUnits, ModelList skinned, ModelList statics)
    : m_offsetFactor(offsetFactor), m_offsetUnits(offsetUnits), m_skinned(std::move(skinned)),
      m_statics(std::move(statics))
{
}

void ShadowMapPass::Initialize()
{
    if (!m_skinned.IsEmpty())
        m_colorAnimation = FetchPassProgramAs<SimpleColorAnimationShader>("simple color animation");
    m_color = FetchPassProgramAs<SimpleColorShader>("simpleColor");
}

void ShadowMapPass::Run(ShadowCamera& shadowCamera, double sceneTime)
{
    PassProfiler::Scope profile("shadow map");
    RenderTexture* target = shadowCamera.GetRenderTexture();
    if (!target)
        return;
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();

    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(m_offsetFactor, m_offsetUnits);
    target->Bind();
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Back faces carry the depth: lit surfaces then do not shadow themselves.
    glCullFace(GL_FRONT);

    const glm::mat4 view = shadowCamera.GetViewMatrix();
    const glm::mat4& projection = shadowCamera.GetProjectionMatrix();
    const glm::vec4 white(1.0f);
    DrawModelGroup(m_colorAnimation.get(), m_skinned, sceneTime,
                   [&](GameModel& model) { m_colorAnimation->Render(view, projection, model.GetGameMeshes(), white); });
    DrawModelGroup(m_color.get(), m_statics, sceneTime,
                   [&](GameModel& model) { m_color->Render(view, projection, model.GetGameMeshes(), white); });

    glDisable(GL_POLYGON_OFFSET_FILL);
    target->Unbind();
    glViewport(0, 0, registry.m_width, registry.m_height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
}

void ShadowMapPass::ClearToFarDepth(ShadowCamera* shadowCamera)
{
    RenderTexture* target = shadowCamera ? shadowCamera->GetRenderTexture() : nullptr;
    if (!target)
        return;
    target->Bind();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    target->Unbind();
}

void ShadowMapPass::ClearShadowMaps(Lightsource& light)
{
    for (size_t i = 0; i < light.GetShadowCameraCount(); ++i)
        ClearToFarDepth(light.GetShadowCamera(i));
}

} // namespace tav

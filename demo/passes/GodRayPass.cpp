#include "demo/passes/GodRayPass.h"

#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "shading/GodRayShader.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

GodRayPass::GodRayPass(SceneTargets& targets) : m_targets(targets) {}

glm::mat4 GodRayPass::QuarterToScreenMatrix()
{
    return glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, -10.0f, 40.0f);
}

void GodRayPass::Initialize()
{
    m_godRay = FetchPassProgramAs<GodRayShader>("godRay");
}

void GodRayPass::Run(Camera& camera, const glm::vec3& lightPosition)
{
    PassProfiler::Scope profile("god rays");
    if (!m_godRay)
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    m_godRay->Bind();
    m_godRay->Render(QuarterToScreenMatrix(), camera.GetProjectionMatrix() * camera.GetViewMatrix(),
                     SceneTargets::ColorTextureOf(m_targets.m_godRayMaskRT), lightPosition);
    m_godRay->Unbind();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace tav

/*
 * Draws a group of models in one flat colour, passing the camera's matrices and a model's meshes
 * to the shader that Initialize fetched, so Initialize has to come before Run.
 */
#include "demo/passes/SolidColorPass.h"

#include "demo/passes/PassProgram.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/SimpleColorShader.h"

#include <utility>

namespace tav
{

SolidColorPass::SolidColorPass(ModelList models) : m_models(std::move(models)) {}

void SolidColorPass::Initialize()
{
    m_simpleColor = FetchPassProgramAs<SimpleColorShader>("simpleColor");
}

void SolidColorPass::Run(Camera& camera, double sceneTime, const glm::vec4& color)
{
    PassProfiler::Scope profile("solid colour");
    // The record is filled before the drawing, so it tells of this call whatever the group then
    // draws.
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_receivedColor = color;
    DrawModelGroup(
        m_simpleColor.get(), m_models, sceneTime,
        [&](GameModel& model)
        { m_simpleColor->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), model.GetGameMeshes(), color); });
}

} // namespace tav

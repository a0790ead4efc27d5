#include "shading/Skybox.h"

#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/Log.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/SkyboxShader.h"

namespace tav
{

Skybox::Skybox(const std::string& cubeTextureName)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    m_cubeTexture = resources.GetTexture(cubeTextureName);
    const std::shared_ptr<Model>& model = resources.GetModel("skybox");
    if (model)
    {
        m_model = GameModel::Create(model, false);
        m_model->SetScale(20.0f);
    }
    m_shader = resources.GetShader("skybox");
    if (!m_model || !m_cubeTexture)
        LogWarning("Skybox without %s: the sky is not drawn", m_model ? "its cube map" : "the model 'skybox'");
}

Skybox::~Skybox()
{
    GameModel::Delete(m_model);
}

void Skybox::Draw(Camera& camera)
{
    PassProfiler::Scope profile("skybox");
    auto* shader = dynamic_cast<SkyboxShader*>(m_shader.get());
    if (!m_model || !m_cubeTexture || !shader)
        return;
    // The sky lies on the far plane: it passes where the depth buffer still holds its clear value.
    // Drawn inside a frame's pass, it puts the fixed depth function (less) back, as every pass does.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    shader->Bind();
    shader->Render(camera.GetProjectionMatrix(), camera.GetViewMatrix(), camera.GetWorldPosition(),
                   m_cubeTexture->GetHandle(), m_model->GetGameMesh(0));
    shader->Unbind();
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace tav

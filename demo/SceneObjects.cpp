/*
 * Helpers that look assets up by name and place models and lights. An asset that is not loaded
 * comes back as null or 0, and the placing and attaching helpers pass over a null object.
 */
#include "demo/SceneObjects.h"

#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "scene/GameModel.h"

namespace tav
{

glm::mat4 RotationFromColumns(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z)
{
    // Starting from the identity leaves the fourth column at (0, 0, 0, 1), so the result carries
    // no translation.
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f);
    m[1] = glm::vec4(y, 0.0f);
    m[2] = glm::vec4(z, 0.0f);
    return m;
}

glm::mat4 HalfTurnY()
{
    // Negating two columns keeps the determinant at +1, a turn and not a mirroring: (1, 2, 3) goes
    // to (-1, 2, -3).
    return RotationFromColumns(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
}

GameModel* CreateSceneModel(const char* name, bool copyMaterials)
{
    const std::shared_ptr<Model>& model = ResourceManager::GetInstance().GetModel(name);
    return model ? GameModel::Create(model, copyMaterials) : nullptr;
}

GameModel* CreateSceneModel(const char* name, const glm::vec3& position, const glm::mat4& rotation,
                            const glm::vec3& scale, bool copyMaterials)
{
    GameModel* model = CreateSceneModel(name, copyMaterials);
    if (model)
    {
        model->SetPosition(position);
        model->SetRotation(rotation);
        model->SetScale(scale);
    }
    return model;
}

PositionalLight MakePositionalLight(const PositionalLightRow& row)
{
    return PositionalLight(row.diffuse, row.specular, row.linearAttenuation, row.quadraticAttenuation);
}

void AttachIfPresent(GameObject* parent, GameObject* child)
{
    if (parent && child)
        AttachGameObject(parent, child);
}

GLuint TextureHandle(const char* name)
{
    const std::shared_ptr<Texture>& texture = ResourceManager::GetInstance().GetTexture(name);
    return texture ? texture->GetHandle() : 0;
}

} // namespace tav

#pragma once

#include "scene/PositionalLight.h"
#include <GL/glew.h>

#include <glm/glm.hpp>

namespace tav
{

class GameModel;
class GameObject;

/// A rotation given by the columns of its upper-left 3 x 3 block, as the scenes write their
/// placements.
glm::mat4 RotationFromColumns(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z);
/// The half turn about +y.
glm::mat4 HalfTurnY();

/// The scene object of the ResourceManager's model of that name, sharing or copying its
/// materials; null when the model is not loaded (the catalogue has logged why).
GameModel* CreateSceneModel(const char* name, bool copyMaterials = false);
/// The same, placed: position, rotation from its columns and scale.
GameModel* CreateSceneModel(const char* name, const glm::vec3& position, const glm::mat4& rotation,
                            const glm::vec3& scale = glm::vec3(1.0f), bool copyMaterials = false);

/// A positional light as the scenes write it: colours, falloff and where it hangs (local to the
/// light's parent where it has one, world otherwise; zero where the scene places it itself).
struct PositionalLightRow
{
    glm::vec3 diffuse;
    glm::vec3 specular;
    float linearAttenuation;
    float quadraticAttenuation;
    glm::vec3 position{0.0f};
};

/// The light of a row with its colours and falloff (the scene sets its position where it places it).
PositionalLight MakePositionalLight(const PositionalLightRow& row);

/// Attaches child to parent when both exist.
void AttachIfPresent(GameObject* parent, GameObject* child);

/// The GL name of the ResourceManager's texture of that name; 0 when it is not loaded.
GLuint TextureHandle(const char* name);

} // namespace tav

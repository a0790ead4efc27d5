#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

/// What kind of game object a pointer holds (the answer of GetType); the shaders rely on
/// GameObjectType_Model to recognise the parent of a GameMesh.
enum GameObjectType
{
    GameObjectType_GameObject = 0,
    GameObjectType_Camera = 1,
    GameObjectType_ShadowCamera = 2,
    GameObjectType_Text = 3,
    GameObjectType_SmokeParticleSystem = 5,
    GameObjectType_DirectionalLight = 6,
    GameObjectType_PositionalLight = 7,
    GameObjectType_Spotlight = 8,
    GameObjectType_Model = 9,
    GameObjectType_Mesh = 10,
    GameObjectType_Vertex = 11
};

class GameObject;

/// Links child under parent. A child that had another parent leaves that parent's list first;
/// a second attachment to the same parent is refused with a WARNING, and so is any link that
/// would make the tree a cycle (the child is the parent or one of its ancestors).
void AttachGameObject(GameObject* parent, GameObject* child);

/// A node of the scene graph: local position, rotation and scale with a lazily rebuilt local
/// matrix, a non-owning parent link and child list. Looks along its local -Z axis, +Y up.
class GameObject
{
public:
    GameObject();
    /// Unlinks the object from its parent and its children (it owns none of them).
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    virtual GameObjectType GetType() const { return GameObjectType_GameObject; }
    /// The world matrix: the parent's world matrix times the local one.
    virtual glm::mat4 GetTransform();

    void SetName(const std::string& name) { m_name = name; }
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::mat4& rotation);
    void SetScale(float scale);
    void SetScale(const glm::vec3& scale);
    /// Turns by angle degrees about axis, outside the existing rotation (multiplied from the left).
    /// A zero (or not finite) axis or angle turns nothing, with a WARNING.
    void Rotate(float angleDegrees, const glm::vec3& axis);
    /// rotation = m x rotation.
    void ApplyRotation(const glm::mat4& m);
    void RotateX(float angleDegrees);
    void RotateY(float angleDegrees);
    void RotateZ(float angleDegrees);

    /// Rebuilds translation x rotation x scale when something changed since the last build.
    void UpdateLocalTransform();
    /// The rotations of the parent chain, without translation or scale.
    glm::mat4 GetWorldRotation() const;
    glm::vec3 GetWorldScale() const;
    glm::vec3 GetWorldPosition();
    /// The local -Z axis in world space (bent like a normal under non-uniform scale).
    glm::vec3 GetLookDirection();
    /// The local +Y axis in world space.
    glm::vec3 GetUpDirection();

    /// Turns (yaw, then pitch, no roll) so that -Z points at the world point p. A point at the
    /// object's own world position leaves the rotation as it is.
    void LookAt(const glm::vec3& p);
    /// Turns (yaw, then pitch, no roll) so that -Z points along v (need not be normalised).
    void LookAlong(const glm::vec3& v);
    /// Turns (roll, then tilt) so that +Y points at the world point p.
    void AlignUpTowards(const glm::vec3& p);

    GameObject* GetParent() const { return m_parent; }
    const std::vector<GameObject*>& GetChildren() const { return m_children; }

    /// Yaw and pitch in degrees that turn -Z along d: R_Y(yaw) x R_X(pitch).
    static glm::mat4 YawPitchRotation(const glm::vec3& d);

    std::string m_name;
    /// Raised by every change of position, rotation or scale; whoever writes the three fields
    /// below directly raises it by 1 afterwards.
    int32_t m_version = 0;
    /// The version from which m_localTransform was last built.
    int32_t m_builtVersion = 0;
    glm::mat4 m_rotation{1.0f};
    glm::vec3 m_position{0.0f};
    glm::vec3 m_scale{1.0f};
    glm::mat4 m_localTransform{1.0f};

private:
    friend void AttachGameObject(GameObject* parent, GameObject* child);
    void RemoveChild(GameObject* child);

    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
};

} // namespace tav

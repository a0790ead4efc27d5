/*
 * Links scene nodes by non-owning pointers and turns each node's position, rotation and scale into
 * a world matrix. The setters and turning methods change a field and raise m_version;
 * UpdateLocalTransform rebuilds the local matrix when that differs from m_builtVersion, and
 * GetTransform multiplies the local matrices along the parent chain. World position and directions
 * are taken from that product, so they need no update call first. The recursive walks end only
 * because AttachGameObject refuses links that would close a loop.
 */
#include "scene/GameObject.h"

#include "engine/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tav
{

namespace
{
bool IsAncestorOrSelf(const GameObject* candidate, const GameObject* object)
{
    for (const GameObject* o = object; o != nullptr; o = o->GetParent())
        if (o == candidate)
            return true;
    return false;
}
} // namespace

void AttachGameObject(GameObject* parent, GameObject* child)
{
    if (parent == nullptr || child == nullptr)
    {
        LogWarning("In AttachGameObject: refused a null parent[%p] or child[%p]", static_cast<void*>(parent),
                   static_cast<void*>(child));
        return;
    }
    // A child that is the parent or one of its ancestors would close a loop, and every
    // GetTransform would walk it forever.
    if (IsAncestorOrSelf(child, parent))
    {
        LogWarning("In AttachGameObject: Prevented a cycle: child[%p] is parent[%p] or one of its ancestors",
                   static_cast<void*>(child), static_cast<void*>(parent));
        return;
    }
    // The old parent drops the child before m_parent is overwritten, since that pointer is the
    // only way back to the old list.
    if (child->m_parent != nullptr && child->m_parent != parent)
        child->m_parent->RemoveChild(child);
    child->m_parent = parent;
    if (std::find(parent->m_children.begin(), parent->m_children.end(), child) != parent->m_children.end())
    {
        LogWarning("In AttachGameObject: Prevented double-adding of child[%p] to parent[%p]", static_cast<void*>(child),
                   static_cast<void*>(parent));
        return;
    }
    parent->m_children.push_back(child);
}

GameObject::GameObject() = default;

GameObject::~GameObject()
{
    // Nobody in the tree owns anybody; unlinking keeps the survivors from reading a freed node.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    for (GameObject* child : m_children)
        child->m_parent = nullptr;
}

// Leaves the child's own m_parent alone: AttachGameObject overwrites it next, and in the
// destructor the child is going away. A child that is not in the list changes nothing.
void GameObject::RemoveChild(GameObject* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void GameObject::SetPosition(const glm::vec3& position)
{
    m_position = position;
    ++m_version;
}

void GameObject::SetRotation(const glm::mat4& rotation)
{
    m_rotation = rotation;
    ++m_version;
}

void GameObject::SetScale(float scale)
{
    SetScale(glm::vec3(scale));
}

void GameObject::SetScale(const glm::vec3& scale)
{
    m_scale = scale;
    ++m_version;
}

void GameObject::Rotate(float angleDegrees, const glm::vec3& axis)
{
    // Normalising a zero axis gives NaN, which would stay in the rotation for good.
    const float length = glm::length(axis);
    // Written as !(length > 0) rather than length <= 0 so that a NaN length is caught as well.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(angleDegrees))
    {
        LogWarning("GameObject '%s' - no turn by %g degrees about the axis (%g, %g, %g)", m_name.c_str(),
                   static_cast<double>(angleDegrees), static_cast<double>(axis.x), static_cast<double>(axis.y),
                   static_cast<double>(axis.z));
        return;
    }
    // Multiplying from the left turns about the parent's axes, not the object's own: RotateX(30)
    // and then RotateY(90) gives R_Y(90) x R_X(30).
    m_rotation = glm::rotate(glm::mat4(1.0f), glm::radians(angleDegrees), glm::normalize(axis)) * m_rotation;
    ++m_version;
}

void GameObject::ApplyRotation(const glm::mat4& m)
{
    m_rotation = m * m_rotation;
    ++m_version;
}

void GameObject::RotateX(float angleDegrees)
{
    Rotate(angleDegrees, glm::vec3(1.0f, 0.0f, 0.0f));
}

void GameObject::RotateY(float angleDegrees)
{
    Rotate(angleDegrees, glm::vec3(0.0f, 1.0f, 0.0f));
}

void GameObject::RotateZ(float angleDegrees)
{
    Rotate(angleDegrees, glm::vec3(0.0f, 0.0f, 1.0f));
}

void GameObject::UpdateLocalTransform()
{
    // Both versions start at 0, which fits the identity matrix that the default position, rotation
    // and scale would give.
    if (m_version == m_builtVersion)
        return;
    // Applied from right to left: with scale 2, a turn of 90 degrees about Y and position (5, 0,
    // 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and then (5, 0, -2).
    m_localTransform = glm::translate(glm::mat4(1.0f), m_position) * m_rotation * glm::scale(glm::mat4(1.0f), m_scale);
    m_builtVersion = m_version;
}

// The product is formed anew on each call and not stored, so a moved ancestor shows up without its
// descendants being told.
glm::mat4 GameObject::GetTransform()
{
    UpdateLocalTransform();
    if (m_parent != nullptr)
        return m_parent->GetTransform() * m_localTransform;
    return m_localTransform;
}

glm::mat4 GameObject::GetWorldRotation() const
{
    if (m_parent != nullptr)
        return m_parent->GetWorldRotation() * m_rotation;
    return m_rotation;
}

// Multiplies per axis and leaves out rotations between the nodes: (2, 1, 1) over (3, 1, 1) gives
// (6, 1, 1).
glm::vec3 GameObject::GetWorldScale() const
{
    if (m_parent != nullptr)
        return m_scale * m_parent->GetWorldScale();
    return m_scale;
}

glm::vec3 GameObject::GetWorldPosition()
{
    return glm::vec3(GetTransform()[3]);
}

glm::vec3 GameObject::GetLookDirection()
{
    // The inverse transpose turns the axis like a surface normal, so a non-uniform scale does
    // not shear it off the surface it faces.
    glm::mat4 m = glm::transpose(glm::inverse(GetTransform()));
    // The w of 1 does no harm: in the inverse transpose the translation sits in the bottom row, so
    // it reaches only the w that vec3 drops.
    return glm::normalize(glm::vec3(m * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f)));
}

glm::vec3 GameObject::GetUpDirection()
{
    glm::mat4 m = glm::transpose(glm::inverse(GetTransform()));
    return glm::normalize(glm::vec3(m * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)));
}

glm::mat4 GameObject::YawPitchRotation(const glm::vec3& d)
{
    // Only ratios of the components count, so the length of d does not matter: (0, 1, -1) gives
    // yaw 0 and pitch 45, (1, 0, 0) gives yaw -90 and pitch 0.
    float yaw = glm::degrees(-std::atan2(d.x, -d.z));
    float pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::rotate(glm::mat4(1.0f), glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
}

void GameObject::LookAt(const glm::vec3& p)
{
    glm::vec3 d = p - GetWorldPosition();
    if (d == glm::vec3(0.0f))
        return; // no direction to a point at the object itself: keep the rotation rather than NaNs
    LookAlong(glm::normalize(d));
}

void GameObject::LookAlong(const glm::vec3& v)
{
    m_rotation = YawPitchRotation(v);
    // UpdateLocalTransform tests only for a difference, so a step of 2 causes one rebuild just as
    // a step of 1 does.
    m_version += 2;
}

void GameObject::AlignUpTowards(const glm::vec3& p)
{
    glm::vec3 d = p - glm::vec3(GetTransform()[3]);
    if (d == glm::vec3(0.0f))
        return; // as in LookAt
    d = glm::normalize(d);
    // Roll brings +Y to the x/y heading of d and tilt then leans it along z: (1, 0, 0) gives roll
    // -90 and tilt 0, (0, 0, 1) gives roll 0 and tilt 90.
    float roll = glm::degrees(-std::atan2(d.x, d.y));
    float tilt = glm::degrees(std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)));
    m_rotation = glm::rotate(glm::mat4(1.0f), glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f)) *
                 glm::rotate(glm::mat4(1.0f), glm::radians(tilt), glm::vec3(1.0f, 0.0f, 0.0f));
    m_version += 2;
}

} // namespace tav

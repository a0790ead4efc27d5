/*
 * Each update aims the target's up axis at the other object's position (column 3 of its
 * transform), then turns it about that axis.
 */
#include "scene/AlignUpVectorTowards.h"

#include "scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

AlignUpVectorTowards::AlignUpVectorTowards(GameObject* target, GameObject* towards)
    : InfiniteMotion(target), m_towards(towards)
{
}

void AlignUpVectorTowards::Update(const GameTime&)
{
    if (m_target == nullptr || m_towards == nullptr)
        return;
    m_target->AlignUpTowards(glm::vec3(m_towards->GetTransform()[3]));
    // Read after the alignment, which has just moved it.
    glm::vec3 up = m_target->GetUpDirection();
    m_target->m_rotation = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), up) * m_target->m_rotation;
    // m_rotation is written directly, so the version is raised by hand.
    ++m_target->m_version;
}

} // namespace tav

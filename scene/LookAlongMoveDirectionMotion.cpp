/*
 * Turns the target along its recent travel by comparing its world position with a short history of
 * earlier ones, searched from the newest back.
 */
#include "scene/LookAlongMoveDirectionMotion.h"

#include "scene/GameObject.h"

namespace tav
{

void LookAlongMoveDirectionMotion::Update(const GameTime&)
{
    if (m_target == nullptr)
        return;
    glm::vec3 current(m_target->GetTransform()[3]);
    for (const glm::vec3& h : m_history)
    {
        // The threshold also keeps normalize from receiving a zero vector.
        if (glm::distance(h, current) > MIN_DISTANCE)
        {
            m_target->LookAlong(glm::normalize(current - h));
            break;
        }
    }
    m_history.push_front(current);
    while (m_history.size() > m_maxHistory)
        m_history.pop_back();
}

} // namespace tav

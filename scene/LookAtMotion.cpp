/*
 * Aims the target on each update at the other object's current world position, so it follows that
 * object as it moves.
 */
#include "scene/LookAtMotion.h"

#include "scene/GameObject.h"

namespace tav
{

void LookAtMotion::Update(const GameTime&)
{
    if (m_target == nullptr || m_lookAtObject == nullptr)
        return;
    m_target->LookAt(m_lookAtObject->GetWorldPosition());
}

} // namespace tav

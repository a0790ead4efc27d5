/*
 * Aims the target at the other object's current position on each update that TakeStep lets act.
 */
#include "scene/TimedLookAtMotion.h"

#include "scene/GameObject.h"

namespace tav
{

void TimedLookAtMotion::Update(const GameTime& gameTime)
{
    double t = 0.0;
    // TakeStep is tested last because it uses up the single closing step.
    if (m_target == nullptr || m_lookAtObject == nullptr || !TakeStep(gameTime, t))
        return;
    m_target->LookAt(m_lookAtObject->GetWorldPosition());
}

} // namespace tav

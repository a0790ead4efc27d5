/*
 * Forwards each update to the stored function; an empty one is skipped, since calling it would
 * throw.
 */
#include "scene/UserDefinedMotion.h"

namespace tav
{

void UserDefinedMotion::Update(const GameTime& gameTime)
{
    if (m_function)
        m_function(m_target, gameTime);
}

} // namespace tav

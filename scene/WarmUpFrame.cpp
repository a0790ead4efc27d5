/*
 * Counts the living instances, so nested ones keep the state active until the last is destroyed.
 */
#include "scene/WarmUpFrame.h"

namespace tav
{

WarmUpFrame::WarmUpFrame()
{
    ++s_depth;
}

WarmUpFrame::~WarmUpFrame()
{
    --s_depth;
}

} // namespace tav

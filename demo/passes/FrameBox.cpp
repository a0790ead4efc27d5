/*
 * Changes the box through FrameState::SetBox both ways, so record and scissor move together.
 */
#include "demo/passes/FrameBox.h"

namespace tav
{

FrameBox::FrameBox(FrameState& frame, const FrameState::Box& box) : m_frame(frame), m_found(frame.GetBox())
{
    m_frame.SetBox(box);
}

FrameBox::~FrameBox()
{
    m_frame.SetBox(m_found);
}

} // namespace tav

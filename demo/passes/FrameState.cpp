/*
 * Holds the scissor box and the fixed-function switches as plain values and pushes them to GL from
 * there. SetBox and SetSwitches store first and then issue the GL calls, so nothing is read back
 * from the driver. Narrowed computes a rectangle without touching GL or the record, and ApplyBox
 * sets the scissor again from the stored box.
 */
#include "demo/passes/FrameState.h"

#include <algorithm>

namespace tav
{

bool FrameState::Switches::operator==(const Switches& other) const
{
    // Compares exactly, floats included. A field added to Switches has to be added here and in
    // SetSwitches, or two differing states count as equal.
    return stencilTest == other.stencilTest && depthClamp == other.depthClamp && clipDistance0 == other.clipDistance0 &&
           multisample == other.multisample && dither == other.dither && colorLogicOp == other.colorLogicOp &&
           rasterizerDiscard == other.rasterizerDiscard && sampleAlphaToCoverage == other.sampleAlphaToCoverage &&
           depthTest == other.depthTest && depthFunc == other.depthFunc && depthWrites == other.depthWrites &&
           depthClearValue == other.depthClearValue && depthRange[0] == other.depthRange[0] &&
           depthRange[1] == other.depthRange[1] && cullFace == other.cullFace && cullFaceMode == other.cullFaceMode &&
           frontFace == other.frontFace && blend == other.blend && polygonOffsetFill == other.polygonOffsetFill &&
           polygonMode == other.polygonMode && std::equal(colorWrites, colorWrites + 4, other.colorWrites) &&
           provokingVertex == other.provokingVertex;
}

void FrameState::SetBox(const std::optional<Box>& box)
{
    m_box = box;
    ApplyBox();
}

namespace
{
void Switch(GLenum name, bool on)
{
    if (on)
        glEnable(name);
    else
        glDisable(name);
}
} // namespace

void FrameState::SetSwitches(const Switches& switches)
{
    m_switches = switches;
    const Switches& s = m_switches;
    Switch(GL_STENCIL_TEST, s.stencilTest);
    Switch(GL_DEPTH_CLAMP, s.depthClamp);
    Switch(GL_CLIP_DISTANCE0, s.clipDistance0);
    Switch(GL_MULTISAMPLE, s.multisample);
    Switch(GL_DITHER, s.dither);
    Switch(GL_COLOR_LOGIC_OP, s.colorLogicOp);
    Switch(GL_RASTERIZER_DISCARD, s.rasterizerDiscard);
    Switch(GL_SAMPLE_ALPHA_TO_COVERAGE, s.sampleAlphaToCoverage);
    Switch(GL_DEPTH_TEST, s.depthTest);
    glDepthFunc(s.depthFunc);
    glDepthMask(s.depthWrites ? GL_TRUE : GL_FALSE);
    glClearDepth(s.depthClearValue);
    glDepthRange(s.depthRange[0], s.depthRange[1]);
    Switch(GL_CULL_FACE, s.cullFace);
    glCullFace(s.cullFaceMode);
    glFrontFace(s.frontFace);
    Switch(GL_BLEND, s.blend);
    Switch(GL_POLYGON_OFFSET_FILL, s.polygonOffsetFill);
    glPolygonMode(GL_FRONT_AND_BACK, s.polygonMode);
    glColorMask(s.colorWrites[0], s.colorWrites[1], s.colorWrites[2], s.colorWrites[3]);
    glProvokingVertex(s.provokingVertex);
}

FrameState::Box FrameState::Narrowed(const Box& rectangle) const
{
    if (!m_box)
        return rectangle;
    const Box& frame = *m_box;
    const GLint x0 = std::max(rectangle.x, frame.x);
    const GLint y0 = std::max(rectangle.y, frame.y);
    // Right and top edges are exclusive: {10, 10, 100, 100} in a frame box of {50, 0, 200, 60}
    // spans x 50..110 and y 10..60, which gives {50, 10, 60, 50}.
    const GLint x1 = std::min(rectangle.x + rectangle.width, frame.x + frame.width);
    const GLint y1 = std::min(rectangle.y + rectangle.height, frame.y + frame.height);
    // Also catches rectangles that merely touch the box; a negative size would make glScissor fail
    // with GL_INVALID_VALUE.
    if (x1 <= x0 || y1 <= y0)
        return Box{frame.x, frame.y, 0, 0};
    return Box{x0, y0, x1 - x0, y1 - y0};
}

void FrameState::ApplyBox() const
{
    if (!m_box)
    {
        // The last scissor rectangle stays in GL, without effect while the test is off.
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_box->x, m_box->y, m_box->width, m_box->height);
}

} // namespace tav

/*
 * Queries the current GL context for its switches, depth, culling, polygon and colour write state
 * and packs them into a FrameState. ReadFrameState only reads, so it can be called between passes
 * without changing what they draw with. It needs a current context with its GL functions loaded.
 */
#include "tests/support/FrameStateReading.h"

#include <GL/glew.h>

#include <optional>

namespace tav
{

namespace
{
bool On(GLenum name)
{
    return glIsEnabled(name) == GL_TRUE;
}

GLenum Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return static_cast<GLenum>(value);
}
} // namespace

FrameState ReadFrameState()
{
    // Stays empty while the scissor test is off, whatever box GL still holds.
    std::optional<FrameState::Box> box;
    if (On(GL_SCISSOR_TEST))
    {
        GLint values[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, values);
        box = FrameState::Box{values[0], values[1], values[2], values[3]};
    }
    FrameState::Switches s;
    s.stencilTest = On(GL_STENCIL_TEST);
    s.depthClamp = On(GL_DEPTH_CLAMP);
    s.clipDistance0 = On(GL_CLIP_DISTANCE0);
    s.multisample = On(GL_MULTISAMPLE);
    s.dither = On(GL_DITHER);
    s.colorLogicOp = On(GL_COLOR_LOGIC_OP);
    s.rasterizerDiscard = On(GL_RASTERIZER_DISCARD);
    s.sampleAlphaToCoverage = On(GL_SAMPLE_ALPHA_TO_COVERAGE);
    s.depthTest = On(GL_DEPTH_TEST);
    s.depthFunc = Integer(GL_DEPTH_FUNC);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    s.depthWrites = depthWrites == GL_TRUE;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s.depthClearValue);
    // GL writes two floats here, the near and the far value.
    glGetFloatv(GL_DEPTH_RANGE, s.depthRange);
    s.cullFace = On(GL_CULL_FACE);
    s.cullFaceMode = Integer(GL_CULL_FACE_MODE);
    s.frontFace = Integer(GL_FRONT_FACE);
    s.blend = On(GL_BLEND);
    s.polygonOffsetFill = On(GL_POLYGON_OFFSET_FILL);
    // The query can write two values, front and back, so the array has room for both; only the
    // first is recorded.
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    s.polygonMode = static_cast<GLenum>(polygonMode[0]);
    GLboolean colorWrites[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorWrites);
    for (int i = 0; i < 4; ++i)
        s.colorWrites[i] = colorWrites[i] == GL_TRUE;
    s.provokingVertex = Integer(GL_PROVOKING_VERTEX);
    return FrameState(box, s);
}

} // namespace tav

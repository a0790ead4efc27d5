/*
 * The constructor prepares everything the pass needs once: the program, a patterned source texture
 * and a frame buffer around the target texture. Each measurement then only draws a full-screen
 * quad from source to target and times it. If the program or the frame buffer could not be made,
 * the object stays usable but not ready, and measuring gives 0.
 */
#include "bench/ReferencePass.h"

#include "assets/Shader.h"
#include "engine/Log.h"
#include "shading/SamplerTable.h"
#include "shading/ScreenQuad.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace tav
{

class ReferenceShader : public Shader
{
public:
    explicit ReferenceShader(const BuiltProgram& program) : Shader(program)
    {
        Shader::Bind();
        m_texelSize = GetUniformLocation("texelSize");
        m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
        Shader::Unbind();
    }

    SamplerTable m_samplers;
    // While this is -1, GL silently ignores the value set through it.
    GLint m_texelSize = -1;
};

namespace
{
// Null pixels reserve the storage without filling it, which is enough for a render target. The
// minifying filter has to be set because GL's default expects mipmaps, and only level 0 exists
// here.
GLuint MakeTexture(int width, int height, const void* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
} // namespace

ReferencePass::ReferencePass(int width, int height) : m_width(width), m_height(height)
{
    m_shader = Shader::LoadFromFiles<ReferenceShader>("shader/benchReference.vert", "shader/benchReference.frag");
    if (!m_shader)
    {
        LogError("ReferencePass: shader/benchReference.* could not be read");
        return;
    }
    // A fixed pattern, so that every run reads the same texels.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t state = 12345u;
    for (uint32_t& pixel : pixels)
    {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every machine.
        state = state * 1664525u + 1013904223u;
        pixel = state;
    }
    m_source = MakeTexture(width, height, pixels.data());
    m_target = MakeTexture(width, height, nullptr);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        LogError("ReferencePass: the target frame buffer is incomplete");
        glDeleteFramebuffers(1, &m_framebuffer);
        // Zero is what marks the pass as not ready; the textures stay until the destructor.
        m_framebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ReferencePass::~ReferencePass()
{
    // GL ignores the name 0 in these calls, so this also works after a constructor that stopped
    // early. The context must still be current.
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_target);
    glDeleteTextures(1, &m_source);
}

double ReferencePass::Measure()
{
    if (!IsReady())
        return 0.0;
    // Work queued by the frame is completed first, or it would be charged to the pass. The second
    // call waits for the draw itself, which GL may otherwise only have queued.
    glFinish();
    auto start = std::chrono::steady_clock::now();

    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    // Both states are noted so that they can be put back after the clock has stopped.
    GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    m_shader->Bind();
    glUniform2f(m_shader->m_texelSize, 1.0f / static_cast<float>(m_width), 1.0f / static_cast<float>(m_height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_source);
    ScreenQuad::GetFullScreenQuad().Draw();
    glFinish();
    double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    glBindTexture(GL_TEXTURE_2D, 0);
    m_shader->Unbind();
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    if (blend)
        glEnable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    return milliseconds;
}

} // namespace tav

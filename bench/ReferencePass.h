#pragma once

#include <GL/glew.h>

#include <memory>

namespace tav
{

class ReferenceShader;

/// The frame benchmark's unit of cost: one full-screen pass at the window's size that reads
/// sixteen filtered taps of a screen-sized texture per pixel into an RGBA8 target. Frame and pass
/// times are reported as multiples of it, so figures from machines of different speed compare.
class ReferencePass
{
public:
    /// Builds the program from shader/benchReference.*, the source texture and the target.
    ReferencePass(int width, int height);
    ~ReferencePass();
    ReferencePass(const ReferencePass&) = delete;
    ReferencePass& operator=(const ReferencePass&) = delete;

    bool IsReady() const { return m_shader != nullptr && m_framebuffer != 0; }

    /// Runs the pass once between two glFinish calls and answers its wall time in milliseconds.
    /// Leaves frame buffer 0, the window's viewport, program 0 and no texture bound.
    double Measure();

private:
    int m_width;
    int m_height;
    std::shared_ptr<ReferenceShader> m_shader;
    GLuint m_source = 0;
    GLuint m_target = 0;
    GLuint m_framebuffer = 0;
};

} // namespace tav

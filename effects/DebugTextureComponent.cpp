/*
 * Shows a texture in a rectangle of the window. Create turns the rectangle into an orthographic
 * matrix once; an unusable rectangle yields the zero matrix, which the constructor takes as the
 * mark for no area and Draw then skips. Draw also does nothing unless its shader is a
 * DebugTextureShader, and after drawing it leaves depth testing on.
 */
#include "effects/DebugTextureComponent.h"

#include "engine/Log.h"
#include "shading/DebugTextureShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tav
{

DebugTextureComponent* DebugTextureComponent::Create(GLuint texture, const std::shared_ptr<Shader>& shader,
                                                     int colorChannel, int cube, float x0, float x1, float y0, float y1)
{
    // An unusable rectangle only warns: the component is still created, so the caller need not
    // handle a null result.
    if (!HasArea(x0, x1, y0, y1))
        LogWarning("DebugTextureComponent - the rectangle x %g..%g, y %g..%g is empty, the view draws nothing",
                   static_cast<double>(x0), static_cast<double>(x1), static_cast<double>(y0), static_cast<double>(y1));
    return new DebugTextureComponent(texture, shader, colorChannel, cube, PlacementMatrix(x0, x1, y0, y1));
}

bool DebugTextureComponent::HasArea(float x0, float x1, float y0, float y1)
{
    // The placement divides by both extents (and once more by what it makes of them).
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return false;
    const float width = x1 - x0;
    const float height = y1 - y0;
    // An extent can be non-zero and still too small to invert: 1 / 1e-40 overflows a float to
    // infinity. Negative extents pass.
    return width != 0.0f && height != 0.0f && std::isfinite(1.0f / width) && std::isfinite(1.0f / height);
}

glm::mat4 DebugTextureComponent::PlacementMatrix(float x0, float x1, float y0, float y1)
{
    if (!HasArea(x0, x1, y0, y1))
        return glm::mat4(0.0f);
    // An orthographic box chosen so that the quad's x 0..1 lands on x0..x1 and its y -1..0 on
    // y0..y1 of the window (fractions from the lower-left corner).
    float a = 1.0f / (x1 - x0);
    float b = 1.0f / (y1 - y0);
    // For x 0.25..0.75, a is 2 and the box runs from -0.5 to 1.5, so the quad's x = 0 lands at 0.5
    // / 2 = 0.25 and x = 1 at 1.5 / 2 = 0.75. For y 0.5..1 it runs from -2 to 0, which puts y = -1
    // at 0.5 and y = 0 at 1.
    float left = -a * x0;
    float right = left + a;
    float bottom = -(b * y0 + 1.0f);
    float top = bottom + b;
    return glm::ortho(left, right, bottom, top, -10.0f, 40.0f);
}

DebugTextureComponent::DebugTextureComponent(GLuint texture, const std::shared_ptr<Shader>& shader, int colorChannel,
                                             int cube, const glm::mat4& placement)
    : m_colorChannel(colorChannel), m_cube(cube), m_shader(shader), m_texture(texture), m_placement(placement),
      m_hasArea(placement != glm::mat4(0.0f))
{
}

DebugTextureComponent::~DebugTextureComponent() = default;

void DebugTextureComponent::Draw(const GameTime&)
{
    auto* shader = dynamic_cast<DebugTextureShader*>(m_shader.get());
    if (shader == nullptr || !m_hasArea)
        return;
    // The view lies over the finished picture, so depths already in the buffer must not reject it.
    glDisable(GL_DEPTH_TEST);
    shader->Bind();
    shader->Render(m_placement, m_texture, m_colorChannel, m_cube);
    shader->Unbind();
    glEnable(GL_DEPTH_TEST);
}

} // namespace tav

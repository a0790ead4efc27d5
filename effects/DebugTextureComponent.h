#pragma once

#include "engine/DrawableGameComponent.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Shader;
class DebugTextureShader;

/// Shows one GPU texture (or one colour channel of it) in a fixed rectangle of the window, over
/// everything drawn before it.
class DebugTextureComponent : public DrawableGameComponent
{
public:
    /// A new view of texture in the rectangle x0..x1, y0..y1 (fractions of the window measured
    /// from its lower-left corner). The caller owns it and adds it to the engine. A rectangle
    /// without area gives a view that draws nothing, with a WARNING.
    static DebugTextureComponent* Create(GLuint texture, const std::shared_ptr<Shader>& shader, int colorChannel,
                                         int cube, float x0, float x1, float y0, float y1);
    /// The matrix that maps the quarter-screen quad (x 0..1, y -1..0) onto the rectangle; all
    /// zeros for a rectangle without area (or with a coordinate that is not finite).
    static glm::mat4 PlacementMatrix(float x0, float x1, float y0, float y1);
    /// Whether the rectangle has a width and a height that a placement can be made of.
    static bool HasArea(float x0, float x1, float y0, float y1);

    ~DebugTextureComponent() override;

    void Initialize(DerEngine*) override {}
    void Finalize(DerEngine*) override {}
    void Update(const GameTime&) override {}
    const char* GetName() override { return "DebugTextureComponent"; }
    void Draw(const GameTime& gameTime) override;

    /// The owner may point the view at another texture at any time (0 for none).
    void SetTexture(GLuint texture) { m_texture = texture; }
    GLuint GetTexture() const { return m_texture; }
    int GetColorChannel() const { return m_colorChannel; }
    int GetCube() const { return m_cube; }
    const glm::mat4& GetPlacement() const { return m_placement; }
    /// False for a view made with an empty rectangle: its Draw does nothing.
    bool HasArea() const { return m_hasArea; }

private:
    DebugTextureComponent(GLuint texture, const std::shared_ptr<Shader>& shader, int colorChannel, int cube,
                          const glm::mat4& placement);

    int m_colorChannel;
    int m_cube;
    std::shared_ptr<Shader> m_shader;
    GLuint m_texture;
    glm::mat4 m_placement;
    bool m_hasArea;
};

} // namespace tav

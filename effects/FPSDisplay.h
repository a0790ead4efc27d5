#pragma once

#include "engine/DrawableGameComponent.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tav
{

class Font;
class Shader;

/// Counts frames and shows the measured frames per second as a small white number in the
/// top-left corner, over the finished picture.
class FPSDisplay : public DrawableGameComponent
{
public:
    /// Where the number's first line starts, in the space the text program receives, and its
    /// size: inside the top-left corner of the screen.
    static const glm::vec3 TEXT_POSITION;
    static constexpr float TEXT_SCALE = 0.1f;

    FPSDisplay() = default;
    ~FPSDisplay() override;

    /// Fetches the "text" program and the "arial normal" font.
    void Initialize(DerEngine* engine) override;
    void Finalize(DerEngine*) override {}
    /// Counts the frame; once a second or more has passed, measures and renews the string.
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "FPSDisplay"; }
    /// Lays out, draws and frees a temporary text of the shown string.
    void Draw(const GameTime& gameTime) override;

    int GetFps() const { return m_fps; }
    const std::string& GetShownString() const { return m_shown; }

private:
    int m_frames = 0;
    double m_lastTime = 0.0;
    int m_fps = 0;
    std::shared_ptr<Shader> m_shader;
    std::shared_ptr<Font> m_font;
    std::string m_shown;
};

} // namespace tav

#include "effects/FPSDisplay.h"

#include "assets/Font.h"
#include "assets/ResourceManager.h"
#include "effects/Text.h"
#include "engine/Diagnostics.h"
#include "shading/TextShader.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>

namespace tav
{

// The text program maps its input straight to the screen; this puts the number's top-left
// corner just inside the top-left corner of the picture.
const glm::vec3 FPSDisplay::TEXT_POSITION(-0.98f, 0.97f, 0.0f);

FPSDisplay::~FPSDisplay() = default;

void FPSDisplay::Initialize(DerEngine*)
{
    m_shader = ResourceManager::GetInstance().GetShader("text");
    m_font = ResourceManager::GetInstance().GetFont("arial normal");
}

void FPSDisplay::Update(const GameTime& gameTime)
{
    ++m_frames;
    double span = gameTime.elapsed - m_lastTime;
    if (span >= 1.0)
    {
        // Nearest integer, halves away from zero.
        m_fps = static_cast<int>(std::lround(m_frames / span));
        char text[16];
        std::snprintf(text, sizeof(text), "%d", m_fps);
        m_shown = text;
        m_lastTime = gameTime.elapsed;
        m_frames = 0;
    }
}

void FPSDisplay::Draw(const GameTime&)
{
    auto* shader = dynamic_cast<TextShader*>(m_shader.get());
    if (shader == nullptr || !m_font || m_shown.empty())
        return;

    // A fresh text every frame: its geometry is built and freed within this draw.
    Text text(m_shown, m_font);
    text.SetColor(glm::vec4(1.0f));
    text.SetPosition(TEXT_POSITION);
    text.SetScale(TEXT_SCALE);

    shader->Bind();
    glDisable(GL_DEPTH_TEST);
    shader->Render(IDENTITY_MATRIX, text, true);
    glEnable(GL_DEPTH_TEST);
    shader->Unbind();
}

} // namespace tav

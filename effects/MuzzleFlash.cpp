#include "effects/MuzzleFlash.h"

#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/WarmUpFrame.h"
#include "shading/ScreenPlaneShader.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

namespace
{
constexpr double TWO_POW_32 = 4294967296.0;
// A flash lasts this many times the given duration.
constexpr double PERIOD_FACTOR = 1.5;
} // namespace

MuzzleFlash::MuzzleFlash(double duration, const std::string& textureName)
    : m_texture(ResourceManager::GetInstance().GetTexture(textureName)),
      m_shader(ResourceManager::GetInstance().GetShader("screen plane")), m_duration(duration)
{
    std::random_device device;
    m_generator.seed(device());
}

MuzzleFlash::~MuzzleFlash() = default;

float MuzzleFlash::AdvanceFlash(double t)
{
    double period = m_duration * PERIOD_FACTOR;
    if (t > m_lastFlashTime + period)
    {
        m_lastFlashTime = t;
        m_roll = static_cast<float>(360.0 * static_cast<double>(m_generator()) / TWO_POW_32);
    }
    double f = period > 0.0 ? (t - m_lastFlashTime) / period : 1.0;
    double fade = 1.0 - f;
    if (fade < 0.0)
        fade = 0.0;
    return static_cast<float>(fade * fade);
}

void MuzzleFlash::AlignWithParent()
{
    GameObject* parent = GetParent();
    if (parent == nullptr)
        return;
    glm::vec3 direction = parent->GetLookDirection();
    // The parent's world direction is used as this child's local direction. Deliberate: the
    // hangar scene placed its flash with this turn.
    LookAlong(direction);
    ApplyRotation(glm::rotate(glm::mat4(1.0f), glm::radians(m_roll), direction));
}

void MuzzleFlash::Draw(Camera* camera, const GameTime& gameTime)
{
    PassProfiler::Scope profile("muzzle flash");
    ++m_drawCount;
    m_lastDrawCamera = camera;
    m_lastDrawElapsed = gameTime.elapsed;
    auto* shader = dynamic_cast<ScreenPlaneShader*>(m_shader.get());
    // A flash without its texture (or program) is not drawn at all.
    if (camera == nullptr || shader == nullptr || !m_texture)
        return;

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_CULL_FACE);
    shader->Bind();

    // A warm-up frame draws the flash unlit and leaves its timing alone.
    float brightness = WarmUpFrame::Active() ? 0.0f : AdvanceFlash(gameTime.elapsed);
    AlignWithParent();
    glm::mat4 matrix = camera->m_projection * camera->GetViewMatrix() * GetTransform();
    shader->Render(matrix, m_texture->GetHandle(), glm::vec4(brightness));

    shader->Unbind();
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

} // namespace tav

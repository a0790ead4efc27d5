#pragma once

#include "engine/GameTime.h"
#include "scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace tav
{

class Camera;
class Shader;
class Texture;

/// A flickering, additively blended flash sprite at a gun's muzzle: each flash starts at full
/// brightness with a random roll about the firing direction and fades quadratically.
class MuzzleFlash : public GameObject
{
public:
    /// duration: seconds of one flash before the 1.5 stretch; the texture is looked up by name.
    MuzzleFlash(double duration, const std::string& textureName);
    ~MuzzleFlash() override;

    /// Draws this frame's flash through the camera with the "screen plane" program.
    void Draw(Camera* camera, const GameTime& gameTime);
    /// Restarts the random roll from a fixed seed (tests).
    void Seed(uint32_t seed) { m_generator.seed(seed); }

    /// The CPU half of Draw: starts a new flash when the period is over and answers the
    /// brightness at elapsed time t.
    float AdvanceFlash(double t);
    /// Under a parent, looks along the parent's look direction rolled by the current roll.
    void AlignWithParent();

    double GetPeriod() const { return m_duration * 1.5; }
    double GetLastFlashTime() const { return m_lastFlashTime; }
    float GetRoll() const { return m_roll; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    /// The duration it was made with (one flash lasts 1.5 times as long).
    double GetDuration() const { return m_duration; }
    /// How many times Draw was called, and the camera and elapsed time the last call was handed.
    uint64_t GetDrawCount() const { return m_drawCount; }
    const Camera* GetLastDrawCamera() const { return m_lastDrawCamera; }
    double GetLastDrawElapsed() const { return m_lastDrawElapsed; }

private:
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<Shader> m_shader;
    std::mt19937 m_generator;
    double m_duration;
    double m_lastFlashTime = 0.0;
    float m_roll = 0.0f;
    uint64_t m_drawCount = 0;
    const Camera* m_lastDrawCamera = nullptr;
    double m_lastDrawElapsed = 0.0;
};

} // namespace tav

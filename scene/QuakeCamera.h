#pragma once

#include "engine/GameComponent.h"
#include "scene/Camera.h"

namespace tav
{

/// The free-fly camera: a camera that is also an engine component, turned by the mouse and
/// moved with W, A, S and D at 7 units per second.
class QuakeCamera : public Camera, public GameComponent
{
public:
    QuakeCamera() = default;
    ~QuakeCamera() override = default;

    /// Centres the mouse cursor on the screen.
    void Initialize(DerEngine* engine) override;
    void Finalize(DerEngine*) override {}
    /// Turns by the cursor's offset from the centre (0.045 degrees per pixel), moves with the
    /// held keys, and puts the cursor back to the centre.
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "QuakeCamera"; }

    static constexpr float MOUSE_DEGREES_PER_PIXEL = 0.045f;
    static constexpr float MOVE_UNITS_PER_SECOND = 7.0f;

    float m_yaw = 0.0f;   ///< degrees about the world Y axis
    float m_pitch = 0.0f; ///< degrees about the local X axis, not limited
};

} // namespace tav

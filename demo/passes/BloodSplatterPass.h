#pragma once

#include "demo/passes/PassInput.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tav
{

class BloodSplatterShader;

/// The blood-splatter pass: one of a list of splatter images over the whole picture, switched
/// to the next one after a per-image duration; the last one stays.
class BloodSplatterPass
{
public:
    BloodSplatterPass() = default;

    /// The images in order, the time each is shown and the scene time of the first switch.
    void SetSplatters(std::vector<GLuint> textures, std::vector<double> durations, double firstSwitchTime);

    /// Fetches "bloodSplatter".
    void Initialize();
    /// Moves on to the next image when its time has come (never past the last).
    void Advance(double sceneTime);
    /// Advance, then the current image blended over the bound frame buffer; depth test on after.
    void Run(double sceneTime);

    const std::vector<GLuint>& GetTextures() const { return m_splatterTextures; }
    const std::vector<double>& GetDurations() const { return m_splatterDurations; }
    int32_t GetIndex() const { return m_splatterIndex; }
    double GetNextSwitchTime() const { return m_nextSplatterTime; }

    /// What the last Run was handed: the scene time.
    const PassInput& GetReceived() const { return m_received; }

private:
    std::vector<GLuint> m_splatterTextures;
    std::vector<double> m_splatterDurations;
    int32_t m_splatterIndex = 0;
    double m_nextSplatterTime = 0.0;
    std::shared_ptr<BloodSplatterShader> m_shader;
    PassInput m_received;
};

} // namespace tav

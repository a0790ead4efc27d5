#pragma once

#include <GL/glew.h>

#include <cstdint>

namespace tav
{

/// How many lights of each kind a lit shader uploads at most: the first ones added to a LightData.
/// The catalogue lowers them for the "ex" programs right after building them.
class LightLimits
{
public:
    /// Capacities are what the class's GLSL arrays and scratch space can hold; the limits start at
    /// (1, 6, 1), clamped to the capacities.
    LightLimits(uint32_t dirCapacity, uint32_t posCapacity, uint32_t spotCapacity);
    virtual ~LightLimits() = default;

    /// Stores the three limits, each clamped to its capacity (a WARNING says so when one is cut).
    void SetLightLimits(uint32_t maxDirLights, uint32_t maxPosLights, uint32_t maxSpotLights);
    /// The lit classes' defaults: 1 directional, 6 positional and 1 spot light, each cut to its
    /// capacity without a message (a program with fewer lights of a kind simply uses them all).
    void ResetLightLimits();
    /// Lowers each capacity to the size of the program's light arrays of that kind, as the linked
    /// program reports them (glGetActiveUniform; the smallest active array of the kind counts, a
    /// kind without an active array holds none). The limits are cut to the new capacities
    /// without a message. Called by the lit classes when their program is made.
    void LimitToProgram(GLuint program);

    uint32_t GetDirCapacity() const { return m_dirCapacity; }
    uint32_t GetPosCapacity() const { return m_posCapacity; }
    uint32_t GetSpotCapacity() const { return m_spotCapacity; }

    uint32_t m_maxDirLights = 0;
    uint32_t m_maxPosLights = 0;
    uint32_t m_maxSpotLights = 0;

private:
    /// Cuts the three limits to the capacities.
    void ClampToCapacities();

    uint32_t m_dirCapacity;
    uint32_t m_posCapacity;
    uint32_t m_spotCapacity;
};

} // namespace tav

#pragma once

namespace tav
{

/// One dust mote as it lies in the vertex buffer (20 bytes, tightly packed): the world
/// position and two parameters the dust program animates it with.
struct DustParticle
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float param0 = 1.0f;
    float param1 = 1.0f;
};

static_assert(sizeof(DustParticle) == 20, "the dust vertex layout is 20 bytes");

} // namespace tav

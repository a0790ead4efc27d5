#pragma once

namespace tav
{

/// TEST SWITCH for the drawings the passes keep from frame to frame: the cube-map and shadow-map
/// captures left as they are while their inputs are unchanged, the statics kept in layers of
/// their own (cube faces, shadow maps), the cube capture left alone while no reader is in sight,
/// and the heat mask left black (and its occluders confined to the sphere's pixels). Each of
/// them is meant to give exactly the picture of drawing everything every frame; switched off,
/// every pass draws everything every frame, so that a test can compare the two to the byte.
///
/// Only tests switch it; the demo never does, and reading it costs one load of a bool.
class FrameCaches
{
public:
    /// Off: every pass draws everything every frame (for tests only).
    static void SetOffForTests(bool off) { s_off = off; }
    /// Whether the passes may keep their drawings (true unless a test switched them off).
    static bool On() { return !s_off; }

private:
    static inline bool s_off = false;
};

} // namespace tav

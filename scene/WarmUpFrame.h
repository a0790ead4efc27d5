#pragma once

namespace tav
{

/// While one lives, the frames drawn are there to make the driver compile what the scene's frames
/// will need, not to be seen: no box lies outside any view (ClipBox), every model list shows all
/// its models whatever their time windows, and the effects that time themselves by their own
/// draws (the muzzle flash, the blood splatters) draw without moving on. One inside another
/// changes nothing.
class WarmUpFrame
{
public:
    WarmUpFrame();
    ~WarmUpFrame();
    WarmUpFrame(const WarmUpFrame&) = delete;
    WarmUpFrame& operator=(const WarmUpFrame&) = delete;

    static bool Active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

} // namespace tav

#pragma once

#include "engine/DrawableGameComponent.h"

namespace tav
{

/// A scripted scene: the engine makes it current with Initialize and Start, and ends it with
/// Stop and Finalize once GetDuration seconds have passed or the next scene was asked for.
class DemoScene : public DrawableGameComponent
{
public:
    virtual void Start(DerEngine* engine, const GameTime& gameTime) = 0;
    virtual void Stop(DerEngine* engine, const GameTime& gameTime) = 0;
    /// Seconds the scene plays.
    virtual double GetDuration() = 0;
};

} // namespace tav

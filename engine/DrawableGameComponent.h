#pragma once

#include "engine/GameComponent.h"

namespace tav
{

/// A component that also draws every frame while it sits in the engine's draw map.
class DrawableGameComponent : public GameComponent
{
public:
    virtual void Draw(const GameTime& gameTime) = 0;
};

} // namespace tav

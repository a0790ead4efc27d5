#pragma once

#include "engine/GameTime.h"

namespace tav
{

class DerEngine;

/// Something that acts once per frame while it sits in the engine's update map.
class GameComponent
{
public:
    GameComponent() = default;
    GameComponent(const GameComponent&) = delete;
    GameComponent& operator=(const GameComponent&) = delete;

    virtual void Initialize(DerEngine* engine) = 0;
    virtual void Finalize(DerEngine* engine) = 0;
    virtual void Update(const GameTime& gameTime) = 0;
    /// The class name, used in the engine's log lines.
    virtual const char* GetName() = 0;
    virtual ~GameComponent() = default;

    bool m_enabled = true;
};

} // namespace tav

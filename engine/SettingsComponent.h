#pragma once

#include "engine/GameComponent.h"

namespace tav
{

class InputHelper;

/// F9, F10 and F11 flip the SSAO, depth-of-field and normal-mapping switches.
class SettingsComponent : public GameComponent
{
public:
    SettingsComponent() = default;

    void Initialize(DerEngine* engine) override;
    void Finalize(DerEngine*) override {}
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "SettingsComponent"; }

private:
    InputHelper* m_input = nullptr; // not owned
};

} // namespace tav

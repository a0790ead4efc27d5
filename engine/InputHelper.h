#pragma once

#include "engine/GameComponent.h"

#include <vector>

namespace tav
{

/// Turns key state into presses: a watched key counts as pressed when it is down at this
/// Update and was up at the one before.
class InputHelper : public GameComponent
{
public:
    InputHelper() = default;

    /// Watches one more key (2.7 code); a code added twice is answered from its first entry.
    void AddKey(int key);
    bool IsKeyPressed(int key) const;

    void Initialize(DerEngine*) override {}
    void Finalize(DerEngine*) override {}
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "InputHelper"; }

private:
    std::vector<int> m_keys;
    std::vector<bool> m_current;
    std::vector<bool> m_previous;
};

} // namespace tav

#pragma once

#include "scene/InfiniteMotion.h"

#include <functional>

namespace tav
{

/// Calls a function once per update; the function captures whatever it drives.
class UserDefinedMotion : public InfiniteMotion
{
public:
    using Function = std::function<void(GameObject* target, const GameTime& gameTime)>;

    /// The target is empty; the function receives it as null.
    explicit UserDefinedMotion(Function function) : InfiniteMotion(nullptr), m_function(std::move(function)) {}

    void Update(const GameTime& gameTime) override;

    Function m_function;
};

} // namespace tav

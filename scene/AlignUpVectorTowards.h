#pragma once

#include "scene/InfiniteMotion.h"

namespace tav
{

/// Keeps the target's +Y axis on another object, then turns it a quarter turn clockwise about
/// that axis (seen from its tip).
class AlignUpVectorTowards : public InfiniteMotion
{
public:
    AlignUpVectorTowards(GameObject* target, GameObject* towards);

    void Update(const GameTime& gameTime) override;

    GameObject* m_towards = nullptr; ///< not owned
};

} // namespace tav

#pragma once

#include "engine/DrawableGameComponent.h"

#include <cstdint>
#include <map>

namespace tav
{

/// The component container: update and draw maps ordered by unsigned keys; equal keys keep
/// the order of addition. The maps do not own the components.
class EngineGameComponent : public GameComponent
{
public:
    EngineGameComponent();
    ~EngineGameComponent() override = default;

    void Initialize(DerEngine*) override {}
    void Finalize(DerEngine*) override {}
    void Update(const GameTime&) override {}
    const char* GetName() override { return "EngineGameComponent"; }

    /// Adds to both maps, logs "Initializing GameComponent '%s'" and initialises the component.
    void AddComponent(DrawableGameComponent* component, uint32_t updateOrder, uint32_t drawOrder);
    /// Adds to the update map only, logs and initialises the component.
    void AddComponent(GameComponent* component, uint32_t updateOrder);
    /// Erases the first entry of the component in each map; finalises it if either held it.
    void RemoveComponent(GameComponent* component);
    /// Clears the draw map, then finalises every update entry, lowest key first.
    void RemoveAllComponents();

    void UpdateComponents(const GameTime& gameTime);
    void DrawComponents(const GameTime& gameTime);

    const std::multimap<uint32_t, GameComponent*>& UpdateMap() const { return m_updateMap; }
    const std::multimap<uint32_t, DrawableGameComponent*>& DrawMap() const { return m_drawMap; }

protected:
    /// The engine handed to Initialize and Finalize.
    virtual DerEngine* Engine() { return nullptr; }

    std::multimap<uint32_t, GameComponent*> m_updateMap;
    std::multimap<uint32_t, DrawableGameComponent*> m_drawMap;
};

} // namespace tav

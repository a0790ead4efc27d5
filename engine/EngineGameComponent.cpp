/*
 * Keeps components as plain pointers in two ordered maps and walks each map once per call, one for
 * updating and one for drawing. Adding a component initialises it at once and removing it
 * finalises it, so it must stay alive in between.
 */
#include "engine/EngineGameComponent.h"

#include "engine/Log.h"

namespace tav
{

EngineGameComponent::EngineGameComponent()
{
    // The container's own entry: no log line, no Initialize.
    m_updateMap.emplace(1u, this);
}

// std::multimap::emplace puts a new element behind the elements with an equal key.
void EngineGameComponent::AddComponent(DrawableGameComponent* component, uint32_t updateOrder, uint32_t drawOrder)
{
    m_updateMap.emplace(updateOrder, component);
    m_drawMap.emplace(drawOrder, component);
    LogInfo("Initializing GameComponent '%s'", component->GetName());
    component->Initialize(Engine());
}

void EngineGameComponent::AddComponent(GameComponent* component, uint32_t updateOrder)
{
    m_updateMap.emplace(updateOrder, component);
    LogInfo("Initializing GameComponent '%s'", component->GetName());
    component->Initialize(Engine());
}

void EngineGameComponent::RemoveComponent(GameComponent* component)
{
    // A component added without a draw order is found only in the update map. One found in neither
    // is not finalised, so a repeated removal does nothing.
    bool found = false;
    for (auto it = m_drawMap.begin(); it != m_drawMap.end(); ++it)
    {
        if (it->second == component)
        {
            m_drawMap.erase(it);
            found = true;
            break;
        }
    }
    for (auto it = m_updateMap.begin(); it != m_updateMap.end(); ++it)
    {
        if (it->second == component)
        {
            m_updateMap.erase(it);
            found = true;
            break;
        }
    }
    if (!found)
        return;
    LogInfo("Finalizing GameComponent '%s'", component->GetName());
    component->Finalize(Engine());
}

void EngineGameComponent::RemoveAllComponents()
{
    // No Finalize is lost here, since AddComponent gives a drawable an update entry too.
    m_drawMap.clear();
    while (!m_updateMap.empty())
    {
        GameComponent* component = m_updateMap.begin()->second;
        // The entry goes before Finalize runs and begin() is read afresh, so a Finalize that
        // removes other components leaves no stale iterator.
        m_updateMap.erase(m_updateMap.begin());
        LogInfo("Finalizing GameComponent '%s'", component->GetName());
        component->Finalize(Engine());
    }
}

void EngineGameComponent::UpdateComponents(const GameTime& gameTime)
{
    for (auto& entry : m_updateMap)
    {
        if (entry.second->m_enabled)
            entry.second->Update(gameTime);
    }
}

void EngineGameComponent::DrawComponents(const GameTime& gameTime)
{
    for (auto& entry : m_drawMap)
    {
        if (entry.second->m_enabled)
            entry.second->Draw(gameTime);
    }
}

} // namespace tav

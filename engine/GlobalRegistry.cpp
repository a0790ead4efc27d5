/*
 * Holds three separate maps from code to object, pointer and matrix behind one instance, built on
 * the first GetInstance call. The first entry under a code wins: a later add leaves it in place
 * and only logs, so replacing an object or pointer means removing it first. Lookups answer null
 * for an absent code.
 */
#include "engine/GlobalRegistry.h"

#include "engine/Log.h"

namespace tav
{

GlobalRegistry& GlobalRegistry::GetInstance()
{
    static GlobalRegistry instance;
    return instance;
}

void GlobalRegistry::AddGameObject(RegistryKey code, GameObject* object)
{
    if (!m_gameObjects.emplace(code, object).second)
        LogError("Couldn't insert GameObject[%p] for name[%s]", static_cast<void*>(object), FourCCToString(code));
}

void GlobalRegistry::RemoveGameObject(RegistryKey code)
{
    m_gameObjects.erase(code);
}

GameObject* GlobalRegistry::GetGameObject(RegistryKey code) const
{
    auto it = m_gameObjects.find(code);
    return it == m_gameObjects.end() ? nullptr : it->second;
}

void GlobalRegistry::AddPointer(RegistryKey code, void* pointer)
{
    if (!m_pointers.emplace(code, pointer).second)
        LogError("Couldn't insert pointer[%p] for name[%s]", pointer, FourCCToString(code));
}

void GlobalRegistry::RemovePointer(RegistryKey code)
{
    m_pointers.erase(code);
}

void* GlobalRegistry::GetPointer(RegistryKey code) const
{
    auto it = m_pointers.find(code);
    return it == m_pointers.end() ? nullptr : it->second;
}

void GlobalRegistry::AddMatrix(RegistryKey code, const glm::mat4& matrix)
{
    if (!m_matrices.emplace(code, matrix).second)
        LogError("Couldn't insert matrix for name[%s]", FourCCToString(code));
}

const glm::mat4* GlobalRegistry::GetMatrix(RegistryKey code) const
{
    auto it = m_matrices.find(code);
    // Points into the map's own node, which keeps its address while other matrices are added.
    return it == m_matrices.end() ? nullptr : &it->second;
}

} // namespace tav

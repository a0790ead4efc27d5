#pragma once

#include "engine/FourCC.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <utility>

namespace tav
{

class GameObject;

/// The process-wide record of screen size, objects and pointers published under
/// four-character codes, and the three effect switches. Owns nothing its maps point to.
class GlobalRegistry
{
public:
    static GlobalRegistry& GetInstance();

    GlobalRegistry(const GlobalRegistry&) = delete;
    GlobalRegistry& operator=(const GlobalRegistry&) = delete;

    std::pair<const int&, const int&> GetScreenSize() const { return {m_width, m_height}; }

    /// Keeps an existing entry and logs an ERROR on a duplicate code.
    void AddGameObject(RegistryKey code, GameObject* object);
    void RemoveGameObject(RegistryKey code);
    GameObject* GetGameObject(RegistryKey code) const;

    void AddPointer(RegistryKey code, void* pointer);
    void RemovePointer(RegistryKey code);
    void* GetPointer(RegistryKey code) const;

    void AddMatrix(RegistryKey code, const glm::mat4& matrix);
    /// The stored matrix, or null when the code is absent.
    const glm::mat4* GetMatrix(RegistryKey code) const;

    int m_width = 0;
    int m_height = 0;
    float m_aspect = 1.0f;
    float m_inverseAspect = 0.0f;

    bool m_ssaoEnabled = true;
    bool m_dofEnabled = true;
    bool m_normalMappingEnabled = true;

private:
    GlobalRegistry() = default;

    std::map<RegistryKey, GameObject*> m_gameObjects;
    std::map<RegistryKey, void*> m_pointers;
    std::map<RegistryKey, glm::mat4> m_matrices;
};

} // namespace tav

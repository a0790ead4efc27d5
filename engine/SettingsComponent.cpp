/*
 * Finds the InputHelper in the registry, has it watch three keys, and flips one shared switch for
 * each press.
 */
#include "engine/SettingsComponent.h"

#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/Log.h"
#include "engine/Window.h"

namespace tav
{

void SettingsComponent::Initialize(DerEngine*)
{
    // The void pointer carries no type, so this code must hold an InputHelper pointer. It has to
    // be registered before this call, because Update doesn't look it up again.
    m_input = static_cast<InputHelper*>(GlobalRegistry::GetInstance().GetPointer(REGISTRY_KEY_INPUT));
    if (!m_input)
    {
        LogError("SettingsComponent: no InputHelper registered");
        return;
    }
    m_input->AddKey(GLFW_KEY_F9);
    m_input->AddKey(GLFW_KEY_F10);
    m_input->AddKey(GLFW_KEY_F11);
}

void SettingsComponent::Update(const GameTime&)
{
    if (!m_input)
        return;
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // A held key is pressed for one InputHelper sample only, so holding F9 flips the switch once,
    // given one InputHelper update per call.
    if (m_input->IsKeyPressed(GLFW_KEY_F9))
    {
        registry.m_ssaoEnabled = !registry.m_ssaoEnabled;
        LogInfo("%s", registry.m_ssaoEnabled ? "SSAO enabled" : "SSAO disabled");
    }
    if (m_input->IsKeyPressed(GLFW_KEY_F10))
    {
        registry.m_dofEnabled = !registry.m_dofEnabled;
        LogInfo("%s", registry.m_dofEnabled ? "DoF enabled" : "DoF disabled");
    }
    if (m_input->IsKeyPressed(GLFW_KEY_F11))
    {
        registry.m_normalMappingEnabled = !registry.m_normalMappingEnabled;
        LogInfo("%s", registry.m_normalMappingEnabled ? "Normal Mapping enabled" : "Normal Mapping disabled");
    }
}

} // namespace tav

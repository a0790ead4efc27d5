/*
 * Keeps textures, shaders, fonts and models in four maps of shared pointers, reached through one
 * process-wide instance. A lookup that misses falls back to the default pointer of its kind.
 * Clearing drops only the registry's share, so an asset held elsewhere lives on.
 */
#include "assets/ResourceManager.h"

#include "assets/Shader.h"
#include "engine/Log.h"

namespace tav
{

ResourceManager& ResourceManager::GetInstance()
{
    static ResourceManager instance;
    return instance;
}

ResourceManager::~ResourceManager()
{
    // Defaults first (model, font, shader, texture), then the maps (models, fonts, shaders, textures).
    m_defaultModel.reset();
    m_defaultFont.reset();
    m_defaultShader.reset();
    m_defaultTexture.reset();
    m_models.clear();
    m_fonts.clear();
    m_shaders.clear();
    m_textures.clear();
}

void ResourceManager::ClearAll()
{
    ClearTextures();
    ClearModels();
    // A shader with no other owner deletes its GL program here, so the context must still be
    // current.
    ClearShaders();
    ClearFonts();
}

void ResourceManager::AddTexture(const std::string& name, const std::shared_ptr<Texture>& texture)
{
    if (texture)
        m_textures.emplace(name, texture);
}

const std::shared_ptr<Texture>& ResourceManager::GetTexture(const std::string& name) const
{
    auto it = m_textures.find(name);
    // The reference points into the map: later additions leave it valid, clearing the textures
    // does not.
    return it == m_textures.end() ? m_defaultTexture : it->second;
}

void ResourceManager::AddShader(const std::string& name, const std::shared_ptr<Shader>& shader)
{
    if (!shader)
        return;
    LogInfo("Adding shader[%s] with handle[%u]", name.c_str(), shader->m_programHandle);
    // Adding "a" with handle 3, then with handle 5, logs both, but lookups still give 3.
    m_shaders.emplace(name, shader);
}

std::shared_ptr<Shader> ResourceManager::GetShader(const std::string& name) const
{
    auto it = m_shaders.find(name);
    if (it == m_shaders.end())
    {
        LogError("Shader '%s' not found in ResourceManager::GetShader", name.c_str());
        return m_defaultShader;
    }
    // Returned by value, so the caller's share survives ClearShaders.
    return it->second;
}

void ResourceManager::AddFont(const std::string& name, const std::shared_ptr<Font>& font)
{
    if (font)
        m_fonts.emplace(name, font);
}

const std::shared_ptr<Font>& ResourceManager::GetFont(const std::string& name) const
{
    auto it = m_fonts.find(name);
    return it == m_fonts.end() ? m_defaultFont : it->second;
}

void ResourceManager::AddModel(const std::string& name, const std::shared_ptr<Model>& model)
{
    if (model)
        m_models.emplace(name, model);
}

const std::shared_ptr<Model>& ResourceManager::GetModel(const std::string& name) const
{
    auto it = m_models.find(name);
    // A miss refers to the member, which ClearModels leaves alone.
    return it == m_models.end() ? m_defaultModel : it->second;
}

} // namespace tav

#pragma once

#include <map>
#include <memory>
#include <string>

namespace tav
{

class Texture;
class Shader;
class Font;
class Model;

/// The process-wide registry of loaded assets by name. A lookup miss answers an empty pointer;
/// only the shader lookup says so in the log.
class ResourceManager
{
public:
    static ResourceManager& GetInstance();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /// An empty pointer or a name already held is ignored (the first entry stays).
    void AddTexture(const std::string& name, const std::shared_ptr<Texture>& texture);
    const std::shared_ptr<Texture>& GetTexture(const std::string& name) const;

    /// Logs "Adding shader[%s] with handle[%u]" before inserting, duplicates included.
    void AddShader(const std::string& name, const std::shared_ptr<Shader>& shader);
    /// Logs an ERROR on a miss.
    std::shared_ptr<Shader> GetShader(const std::string& name) const;

    void AddFont(const std::string& name, const std::shared_ptr<Font>& font);
    const std::shared_ptr<Font>& GetFont(const std::string& name) const;

    void AddModel(const std::string& name, const std::shared_ptr<Model>& model);
    const std::shared_ptr<Model>& GetModel(const std::string& name) const;

    void ClearTextures() { m_textures.clear(); }
    void ClearShaders() { m_shaders.clear(); }
    void ClearFonts() { m_fonts.clear(); }
    void ClearModels() { m_models.clear(); }
    /// Empties the four maps in the order textures, models, shaders, fonts (while the context lives).
    void ClearAll();

private:
    ResourceManager() = default;
    ~ResourceManager();

    std::map<std::string, std::shared_ptr<Texture>> m_textures;
    std::map<std::string, std::shared_ptr<Shader>> m_shaders;
    std::map<std::string, std::shared_ptr<Font>> m_fonts;
    std::map<std::string, std::shared_ptr<Model>> m_models;

    std::shared_ptr<Texture> m_defaultTexture;
    std::shared_ptr<Shader> m_defaultShader;
    std::shared_ptr<Font> m_defaultFont;
    std::shared_ptr<Model> m_defaultModel;
};

} // namespace tav

#pragma once

#include <map>
#include <memory>
#include <string>

namespace tav
{

class Model;
class Shader;

/// Takes one catalogue resource out of the ResourceManager for the life of the object and puts
/// everything back after it (a scene test with that model or program missing).
class ResourceHole
{
public:
    static ResourceHole WithoutModel(const std::string& name);
    static ResourceHole WithoutShader(const std::string& name);
    ResourceHole(ResourceHole&&) = default;
    ResourceHole& operator=(ResourceHole&&) = delete;
    ~ResourceHole();

private:
    ResourceHole() = default;
    std::map<std::string, std::shared_ptr<Model>> m_models;
    std::map<std::string, std::shared_ptr<Shader>> m_shaders;
};

} // namespace tav

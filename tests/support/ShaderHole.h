#pragma once

#include <map>
#include <memory>
#include <string>

namespace tav
{

class Shader;

/// For its lifetime, the ResourceManager holds every catalogue program it held before but the one
/// named; the destructor puts every program back (a scene test with that program missing).
class ShaderHole
{
public:
    explicit ShaderHole(const std::string& missing);
    ~ShaderHole();
    ShaderHole(const ShaderHole&) = delete;
    ShaderHole& operator=(const ShaderHole&) = delete;

private:
    std::map<std::string, std::shared_ptr<Shader>> m_saved;
};

} // namespace tav

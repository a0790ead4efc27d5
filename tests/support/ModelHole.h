#pragma once

#include <map>
#include <memory>
#include <string>

namespace tav
{

class Model;

/// For its lifetime, the ResourceManager holds every catalogue model it held before but the one
/// named (or, with a replacement, the replacement's model under that name); the destructor puts
/// every model back as it was. The fixture of the scene tests that play with a model missing.
class ModelHole
{
public:
    explicit ModelHole(const std::string& missing, const std::string& replacement = "");
    ~ModelHole();
    ModelHole(const ModelHole&) = delete;
    ModelHole& operator=(const ModelHole&) = delete;

private:
    std::map<std::string, std::shared_ptr<Model>> m_saved;
};

} // namespace tav

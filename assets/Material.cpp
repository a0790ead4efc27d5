#include "assets/Material.h"

namespace tav
{

Material::Material() = default;

Material::Material(const std::shared_ptr<Material>& source)
{
    if (!source)
        return;
    // Same texture objects, values by copy: the two records are independent from here on.
    *this = *source;
}

Material::~Material() = default;

} // namespace tav

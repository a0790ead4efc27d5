#include "demo/AssetCatalogue.h"

#include "demo/ModelCatalogue.h"
#include "demo/ShaderCatalogue.h"
#include "demo/TextureCatalogue.h"

namespace tav
{

void LoadAssets()
{
    // Models look their material textures up by name, so textures come before models.
    LoadCatalogueShaderPrograms();
    LoadCatalogueTextures();
    LoadCatalogueFonts();
    LoadCatalogueModels();
}

} // namespace tav

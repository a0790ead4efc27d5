#include "demo/AssetCatalogue.h"

namespace tav
{

void LoadAssets()
{
}

} // namespace tav

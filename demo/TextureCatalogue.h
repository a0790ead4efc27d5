#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

/// How the files of a catalogue texture are read.
enum class CatalogueTextureKind
{
    Image,       ///< one image file, with flags and formats
    MipmapChain, ///< one file per mipmap level, level 0 first
    CubeMap      ///< six faces: left, front, right, back, top, bottom
};

/// One row of the texture catalogue: the key it is registered under and how its files are read.
struct CatalogueTexture
{
    std::string key;
    CatalogueTextureKind kind = CatalogueTextureKind::Image;
    std::vector<std::string> files; ///< paths relative to the working directory
    uint32_t flags = 0;             ///< TextureFlags the texture is loaded with
    uint32_t format = 0;            ///< GL pixel format of the decoded data
    uint32_t internalFormat = 0;    ///< GL internal format stored
    bool keepImages = false;        ///< cube maps only: keep the decoded faces
};

/// One font of the catalogue: its key, atlas image and metrics file.
struct CatalogueFont
{
    std::string key;
    std::string atlas;
    std::string metrics;
};

/// The 104 textures of the demo in load order.
const std::vector<CatalogueTexture>& CatalogueTextures();
/// The three fonts of the demo in load order.
const std::vector<CatalogueFont>& CatalogueFonts();

/// Loads every catalogue texture in order and registers it in the ResourceManager under its key.
/// A texture whose files cannot be read is not registered; nothing is logged here.
void LoadCatalogueTextures();
/// Loads the three font atlases, then makes the fonts and registers them. A font whose atlas or
/// metrics cannot be read is not registered.
void LoadCatalogueFonts();

} // namespace tav

#include "demo/TextureCatalogue.h"

#include "assets/Font.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/Log.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>

namespace tav
{

namespace
{

// Load groups of the single images: colour (sRGB), colour with alpha (sRGB), normal map (linear).
constexpr uint32_t kColourFlags = 0x2009; // generated mipmaps, trilinear, repeat

CatalogueTexture Image(const std::string& key, const std::string& file, uint32_t flags, uint32_t format,
                       uint32_t internalFormat)
{
    CatalogueTexture entry;
    entry.key = key;
    entry.kind = CatalogueTextureKind::Image;
    entry.files = {file};
    entry.flags = flags;
    entry.format = format;
    entry.internalFormat = internalFormat;
    return entry;
}

CatalogueTexture Colour(const std::string& key, const std::string& file)
{
    return Image(key, file, kColourFlags, GL_BGR, GL_SRGB);
}

CatalogueTexture ColourAlpha(const std::string& key, const std::string& file)
{
    return Image(key, file, kColourFlags, GL_BGRA, GL_SRGB_ALPHA);
}

CatalogueTexture NormalMap(const std::string& key, const std::string& file)
{
    return Image(key, file, kColourFlags, GL_BGR, GL_RGB);
}

// A chain's files: the level-0 file, then one file per size number, each folder + stem + size + extension.
CatalogueTexture Chain(const std::string& key, const std::string& folder, const std::string& levelZero,
                       const std::string& stem, const std::string& suffix, int firstSize)
{
    CatalogueTexture entry;
    entry.key = key;
    entry.kind = CatalogueTextureKind::MipmapChain;
    entry.files.push_back(folder + levelZero);
    for (int size = firstSize; size >= 1; size /= 2)
        entry.files.push_back(folder + stem + std::to_string(size) + suffix);
    entry.flags = kColourFlags;
    entry.format = GL_BGR;
    entry.internalFormat = GL_RGB;
    return entry;
}

CatalogueTexture Cube(const std::string& key, const std::string& sizeSuffix, bool keepImages)
{
    const std::string folder = "textures/skybox25/";
    CatalogueTexture entry;
    entry.key = key;
    entry.kind = CatalogueTextureKind::CubeMap;
    for (const char* face : {"left", "front", "right", "back", "top", "bottom"})
        entry.files.push_back(folder + face + sizeSuffix + ".jpg");
    entry.flags = 0x2;
    entry.format = GL_BGR;
    entry.internalFormat = GL_SRGB;
    entry.keepImages = keepImages;
    return entry;
}

std::vector<CatalogueTexture> MakeTextureTable()
{
    std::vector<CatalogueTexture> t;
    t.push_back(Colour("dwarf", "textures/dwarf.jpg"));
    t.push_back(Colour("axe", "textures/axe.jpg"));
    t.push_back(Colour("grass", "textures/grass.jpg"));
    t.push_back(Image("white", "textures/white.tga", 0x2, GL_BGR, GL_SRGB));
    t.push_back(Image("rnm", "textures/rnm.tga", 0x2100, GL_BGR, GL_RGB));
    t.push_back(Colour("jpeg_oida", "textures/jpeg_oida.jpg"));
    t.push_back(Image("rnm2", "textures/rnm2.tga", 0x100, GL_RGB, GL_RGB));
    t.push_back(Image("heat distortion", "textures/rg_noise_819rot.bmp", 0x2100, GL_BGR, GL_RGB));
    t.push_back(Image("Steam A", "textures/Steam_A.tga", 0x100, GL_RGBA, GL_SRGB_ALPHA));
    t.push_back(ColourAlpha("muzzle flash", "textures/first_person_muzzle_flash.PNG"));
    t.push_back(ColourAlpha("tav logo", "textures/TAV_Logo.png"));

    // Hallway: colour key = file name; the normal-map key appends "NM", three files differ.
    static const char* const hallway[] = {"ceiling",      "Door",       "DoorWall",     "floor_10",       "floorGrid2",
                                          "kuehlerbox",   "Rohr",       "RohrSmall",    "schraegeUnten2", "seite",
                                          "sideFloor_02", "WindowWall", "WindowSteher", "lightWhite"};
    for (const char* name : hallway)
        t.push_back(Colour(name, std::string("textures/tex/JPEG/") + name + ".jpg"));
    for (const char* name : hallway)
    {
        std::string file = std::string(name) + "NM.jpg";
        if (file == "floor_10NM.jpg")
            file = "gangFloor.jpg";
        else if (file == "sideFloor_02NM.jpg")
            file = "sideFloor_NM.jpg";
        else if (file == "WindowWallNM.jpg")
            file = "WindowWall3NM.jpg";
        t.push_back(NormalMap(std::string(name) + "NM", "textures/tex/nm/" + file));
    }

    // Keys that are a path below "textures/", found by the model files' texture paths.
    for (const char* key :
         {"DroneTexture/fin.jpg", "DroneTexture/main.jpg", "DroneTexture/mainRed.jpg", "DroneTexture/mgTex.jpg",
          "HangarTex/cable.jpg", "HangarTex/girder.jpg", "HangarTex/HangarCeilingpsd.jpg", "HangarTex/hangarFloor.jpg",
          "HangarTex/hangarwall.jpg", "HangarTex/HangarWallTop.jpg", "HangarTex/hose05.jpg", "HangarTex/pillar.jpg"})
        t.push_back(Colour(key, std::string("textures/") + key));
    for (const char* key :
         {"HangarTex/cableNM.jpg", "HangarTex/griderNM.jpg", "HangarTex/HangarCeilingpsdNM.jpg",
          "HangarTex/hangarFloorNM.jpg", "HangarTex/hangarFloorNM_2.jpg", "HangarTex/hangarwall_nm.jpg",
          "HangarTex/HangarWallTopNM.jpg", "HangarTex/hoseNM.jpg", "HangarTex/pillarNM.jpg"})
        t.push_back(NormalMap(key, std::string("textures/") + key));

    for (int i = 0; i < 20; ++i)
    {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", i);
        t.push_back(ColourAlpha(std::string("splatter") + number,
                                std::string("textures/BloodSplatter/splatter") + number + ".png"));
    }

    t.push_back(ColourAlpha("tavTex/emblem.png", "textures/tavTex/emblem.png"));
    t.push_back(Colour("tavTex/tavTex2.jpg", "textures/tavTex/tavTex2.jpg"));
    t.push_back(Colour("tavTex/deckel.jpg", "textures/tavTex/deckel.jpg"));
    t.push_back(Colour("tavTex/lightWhite.jpg", "textures/tavTex/lightWhite.jpg"));

    // Colour textures with their explicit normal-map chains.
    // The box's image has alpha, but nothing of it is seen: the boxes draw opaque into targets
    // without alpha. Stored as sRGB colour, the box draws in the same state as the hangar's
    // other meshes, so the driver compiles one program for them all, not one more for the box.
    t.push_back(Image("cgBox", "textures/cgbox/cgbox.png", kColourFlags, GL_BGRA, GL_SRGB));
    t.push_back(Chain("cgBoxnm", "textures/cgbox/", "cgboxnm256_NRM.tga", "cgboxnm", "_NRM.tga", 128));
    t.push_back(Colour("kugelkack 01", "textures/kugelkack/kugelkack.jpg"));
    t.push_back(Chain("kugelkack 01 NM", "textures/kugelkack/", "kugelkacknm.jpg", "kugelkacknm", ".jpg", 256));
    t.push_back(Colour("kugelkack 02", "textures/kugelkack/mid.jpg"));
    t.push_back(Chain("kugelkack 02 NM", "textures/kugelkack/", "midNo.jpg", "midNo", ".jpg", 256));
    for (const char* part : {"head", "jacket", "pants", "upBodyC"})
    {
        const std::string name = part;
        t.push_back(Colour(name, "textures/dude/" + name + ".tga"));
        t.push_back(Chain(name + "_NRM", "textures/dude/", name + "_NRM.tga", name + "_NRM", ".tga", 512));
    }

    t.push_back(Cube("skybox", "", false));
    t.push_back(Cube("skybox256", "256", true));
    t.push_back(Cube("skybox512", "512", true));

    t.push_back(Image("normalmap1", "textures/3908-normal.jpg", 0x100, GL_BGR, GL_RGB));
    t.push_back(Image("normalmap2", "textures/4714-normal.jpg", 0x100, GL_BGR, GL_RGB));
    // The normal map of the dwarf and of the hangar's meshes that have none of their own, sampled
    // as the hangar's other normal maps are (mipmaps, trilinear, repeat): one draw state for the
    // hangar's program where nearest sampling without mipmaps made the driver compile it again.
    t.push_back(NormalMap("normalmap3", "textures/normal.jpg"));
    return t;
}

} // namespace

const std::vector<CatalogueTexture>& CatalogueTextures()
{
    static const std::vector<CatalogueTexture> table = MakeTextureTable();
    return table;
}

const std::vector<CatalogueFont>& CatalogueFonts()
{
    static const std::vector<CatalogueFont> table = {
        {"arial normal", "fonts/Arial2.tga", "fonts/Arial2.csv"},
        {"arial bold", "fonts/Arial2b.tga", "fonts/Arial2b.csv"},
        {"consolas bold", "fonts/consolaB.tga", "fonts/consolaB.csv"},
    };
    return table;
}

namespace
{
/// Decodes the catalogue's single images on worker threads, in catalogue order, while the
/// caller takes them one by one (in the same order) for upload.
class ImageDecoder
{
public:
    /// `largestSide`: the context's GL_MAX_TEXTURE_SIZE, against which each header is measured.
    ImageDecoder(const std::vector<CatalogueTexture>& entries, uint32_t largestSide)
        : m_entries(entries), m_largestSide(largestSide), m_results(entries.size())
    {
        for (const CatalogueTexture& entry : entries)
            if (entry.kind == CatalogueTextureKind::Image)
                m_queue.push_back(&entry - entries.data());
        m_promises.resize(entries.size());
        m_ready.reserve(entries.size());
        for (std::promise<void>& promise : m_promises)
            m_ready.push_back(promise.get_future());
        // One core stays with the thread that uploads.
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned workers = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 7u);
        for (unsigned i = 0; i < workers && i < m_queue.size(); ++i)
            m_workers.emplace_back([this] { Work(); });
    }

    ~ImageDecoder()
    {
        m_next = m_queue.size();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    /// Waits for entry `index` (an Image entry) and hands its decoded image over.
    std::optional<Texture::Decoded2D> Take(size_t index)
    {
        m_ready[index].wait();
        return std::move(m_results[index]);
    }

private:
    void Work()
    {
        for (size_t next = m_next++; next < m_queue.size(); next = m_next++)
        {
            const size_t index = m_queue[next];
            const CatalogueTexture& entry = m_entries[index];
            m_results[index] =
                Texture::Decode2D(entry.files[0], entry.flags, entry.format, entry.internalFormat, m_largestSide);
            m_promises[index].set_value();
        }
    }

    const std::vector<CatalogueTexture>& m_entries;
    const uint32_t m_largestSide;
    std::vector<size_t> m_queue;
    std::atomic<size_t> m_next{0};
    std::vector<std::optional<Texture::Decoded2D>> m_results;
    std::vector<std::promise<void>> m_promises;
    std::vector<std::future<void>> m_ready;
    std::vector<std::thread> m_workers;
};
} // namespace

void LoadCatalogueTextures()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    const std::vector<CatalogueTexture>& entries = CatalogueTextures();
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    ImageDecoder decoder(entries, largestSide > 0 ? static_cast<uint32_t>(largestSide) : 0u);
    for (size_t index = 0; index < entries.size(); ++index)
    {
        const CatalogueTexture& entry = entries[index];
        std::shared_ptr<Texture> texture;
        // The file that made a chain or a cube map fail, so that the line names that one.
        std::string failedFile = entry.files[0];
        switch (entry.kind)
        {
        case CatalogueTextureKind::Image:
            if (std::optional<Texture::Decoded2D> decoded = decoder.Take(index))
                texture = Texture::Upload2D(*decoded);
            break;
        case CatalogueTextureKind::MipmapChain: texture = Texture::LoadTexture2D(entry.files, &failedFile); break;
        case CatalogueTextureKind::CubeMap:
            texture = Texture::LoadCubeTexture(entry.files[0], entry.files[1], entry.files[2], entry.files[3],
                                               entry.files[4], entry.files[5], entry.keepImages, &failedFile);
            break;
        }
        // The loaders are silent about files they cannot read; the catalogue names the texture
        // and the file that failed, so a missing or corrupt file is found in the log. The key
        // stays unregistered.
        if (!texture)
        {
            LogWarning("Texture '%s' could not be loaded from '%s'", entry.key.c_str(), failedFile.c_str());
            continue;
        }
        resources.AddTexture(entry.key, texture);
    }
}

void LoadCatalogueFonts()
{
    // All three atlases are read before the first font is made.
    std::vector<std::shared_ptr<Texture>> atlases;
    for (const CatalogueFont& entry : CatalogueFonts())
        atlases.push_back(Texture::LoadTexture2D(entry.atlas, 0x2, GL_BGRA, GL_RGBA));

    ResourceManager& resources = ResourceManager::GetInstance();
    for (size_t i = 0; i < CatalogueFonts().size(); ++i)
    {
        // Font::Create answers empty for an empty atlas without a message.
        const CatalogueFont& entry = CatalogueFonts()[i];
        std::shared_ptr<Font> font = Font::Create(atlases[i], entry.metrics);
        if (font)
            resources.AddFont(entry.key, font);
        else
            LogWarning("Font '%s' could not be made from '%s' and '%s'", entry.key.c_str(), entry.atlas.c_str(),
                       entry.metrics.c_str());
    }
}

} // namespace tav

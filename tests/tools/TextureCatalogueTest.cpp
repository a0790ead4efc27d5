// The catalogue loads every generated texture and font through the real loaders.
#include "demo/TextureCatalogue.h"
#include "assets/Font.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LinkedDataCopy.h"
#include "tests/support/TestPaths.h"
#include "tools/texgen/TextureList.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tav
{
namespace
{

/// Bits per pixel of an image file as FreeImage decodes it; 0 when it cannot be read.
unsigned ImageBits(const std::string& path)
{
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return 0;
    FIBITMAP* image = FreeImage_Load(format, path.c_str(), 0);
    if (image == nullptr)
        return 0;
    const unsigned bits = FreeImage_GetBPP(image);
    FreeImage_Unload(image);
    return bits;
}

class TextureCatalogueTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        // The catalogue's paths are relative to the program's working directory.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
    }
    void TearDown() override
    {
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous);
        ResourceManager::GetInstance().ClearFonts();
        ResourceManager::GetInstance().ClearTextures();
        GLTest::TearDown();
    }

    /// A copy of the data folder's textures and fonts made of links to the generated files.
    static std::filesystem::path LinkedCopy(const std::string& tag)
    {
        return LinkedDataCopy(tag, {"textures", "fonts"});
    }

    std::filesystem::path m_previous;
};

TEST_F(TextureCatalogueTest, RegistersEveryTextureWithItsGeneratedSize)
{
    LogCapture log;
    LoadCatalogueTextures();
    EXPECT_EQ(log.Count(LOG_ERROR), 0);
    const ResourceManager& resources = ResourceManager::GetInstance();
    for (const CatalogueTexture& entry : CatalogueTextures())
    {
        const std::shared_ptr<Texture>& texture = resources.GetTexture(entry.key);
        ASSERT_TRUE(texture) << entry.key;
        EXPECT_NE(texture->GetHandle(), 0u) << entry.key;
        const texgen::GeneratedFile* file = texgen::FindGeneratedFile(entry.files[0]);
        ASSERT_NE(file, nullptr) << entry.key;
        EXPECT_EQ(texture->GetWidth(), static_cast<uint32_t>(file->width)) << entry.key;
        EXPECT_EQ(texture->GetHeight(), static_cast<uint32_t>(file->height)) << entry.key;
        EXPECT_EQ(texture->GetKind(),
                  entry.kind == CatalogueTextureKind::CubeMap ? TextureKind_CubeMap : TextureKind_2D)
            << entry.key;
        // Every file as the image library reads it carries the depth the catalogue's pixel format
        // names: 24 bits for BGR and RGB, 32 for BGRA and RGBA.
        const unsigned expectedBits = (entry.format == GL_BGRA || entry.format == GL_RGBA) ? 32u : 24u;
        ASSERT_TRUE(entry.format == GL_BGR || entry.format == GL_RGB || expectedBits == 32u) << entry.key;
        for (const std::string& path : entry.files)
        {
            EXPECT_EQ(ImageBits(path), expectedBits) << entry.key << ": " << path;
        }
    }
    EXPECT_TRUE(resources.GetTexture("skybox")->GetKeptImages().empty());
    EXPECT_EQ(resources.GetTexture("skybox256")->GetKeptImages().size(), 6u);
    EXPECT_EQ(resources.GetTexture("skybox512")->GetKeptImages().size(), 6u);
    // A key that differs from its file name.
    EXPECT_EQ(resources.GetTexture("floor_10NM")->GetWidth(), 512u);
}

TEST_F(TextureCatalogueTest, MakesTheThreeFontsFromTheirAtlases)
{
    LogCapture log;
    LoadCatalogueFonts();
    EXPECT_EQ(log.Count(LOG_ERROR), 0);
    for (const char* key : {"arial normal", "arial bold", "consolas bold"})
    {
        const std::shared_ptr<Font>& font = ResourceManager::GetInstance().GetFont(key);
        ASSERT_TRUE(font) << key;
        EXPECT_EQ(font->GetStartChar(), 32) << key;
        EXPECT_EQ(font->GetCellCount(), 256) << key;
        EXPECT_FLOAT_EQ(font->GetCellSize(), 0.0625f) << key;
        EXPECT_EQ(font->GetTexture()->GetWidth(), 1024u) << key;
        EXPECT_GT(font->GetCharWidth('A'), 0.2f) << key;
        EXPECT_LT(font->GetCharWidth('W'), 0.9f) << key;
        EXPECT_GT(font->GetCharWidth(static_cast<char>(0x80)), 0.2f) << key; // euro sign
        // Glyph 0 (the space) is the top-left cell.
        EXPECT_FLOAT_EQ(font->GetCharTexCoord(' ').y, 0.9375f) << key;
    }
}

TEST_F(TextureCatalogueTest, NamesEveryTextureAndFontWhoseFileCannotBeRead)
{
    // A copy of the data folder made of links to the generated files, less an image, a face of
    // a cube map and a font atlas.
    namespace fs = std::filesystem;
    const fs::path copy = LinkedCopy("texture_catalogue");
    for (const char* file : {"textures/grass.jpg", "textures/skybox25/front512.jpg", "fonts/Arial2.tga"})
        fs::remove(copy / file);
    fs::current_path(copy);

    LogCapture log;
    LoadCatalogueTextures();
    LoadCatalogueFonts();
    EXPECT_TRUE(log.Contains("WARNING: Texture 'grass' could not be loaded from 'textures/grass.jpg'")) << log.Text();
    // The cube map is named with the face that is missing.
    EXPECT_TRUE(log.Contains("WARNING: Texture 'skybox512' could not be loaded from 'textures/skybox25/front512.jpg'"))
        << log.Text();
    EXPECT_TRUE(log.Contains("WARNING: Font 'arial normal' could not be made from 'fonts/Arial2.tga' and "
                             "'fonts/Arial2.csv'"))
        << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 3u) << log.Text();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    // Loading went on past each of them.
    const ResourceManager& resources = ResourceManager::GetInstance();
    EXPECT_FALSE(resources.GetTexture("grass"));
    EXPECT_FALSE(resources.GetTexture("skybox512"));
    EXPECT_FALSE(resources.GetFont("arial normal"));
    EXPECT_TRUE(resources.GetTexture("axe"));
    EXPECT_TRUE(resources.GetTexture("skybox256"));
    EXPECT_TRUE(resources.GetFont("arial bold"));
    fs::current_path(DataDir());
    fs::remove_all(copy);
}

TEST_F(TextureCatalogueTest, NamesEveryDamagedFileThatLoadedWithoutAWordAndGoesOn)
{
    // Damage that the image library and the metrics reader used to take in silence: an image
    // whose header is wider than its pixels, a chain whose first level claims far more rows than
    // it holds (the line named the second level), a metrics file with garbled keys.
    namespace fs = std::filesystem;
    const fs::path copy = LinkedCopy("texture_catalogue_damage");
    // Width 1024 to 1227; height 256 to 10240 (bytes 12 and 14 of a TGA header).
    ReplaceLinkedFile(copy / "textures/dude/head.tga", GeneratedFileBytes("textures/dude/head.tga", {{12, 1227}}));
    ReplaceLinkedFile(copy / "textures/cgbox/cgboxnm256_NRM.tga",
                      GeneratedFileBytes("textures/cgbox/cgboxnm256_NRM.tga", {{14, 10240}}));
    std::string metrics = GeneratedFileBytes("fonts/Arial2.csv");
    for (const std::string key : {"Char 32 Base Width,", "Char 97 Base Width,", "Char 116 Base Width,"})
        metrics[metrics.find(key) + key.find("Base") + 1] = 'x'; // "Base" to "Bxse"
    ReplaceLinkedFile(copy / "fonts/Arial2.csv", metrics);
    const std::string space = metrics.substr(metrics.find("Char 32 Bxse"));
    fs::current_path(copy);

    LogCapture log;
    LoadCatalogueTextures();
    LoadCatalogueFonts();
    const std::vector<std::string> lines = {
        "WARNING: Texture file 'textures/cgbox/cgboxnm256_NRM.tga' holds 196608 bytes of pixels where the 256x10240 "
        "pixels of 24 bits that its header claims need 7864320; it is not decoded",
        "WARNING: Texture 'cgBoxnm' could not be loaded from 'textures/cgbox/cgboxnm256_NRM.tga'",
        "WARNING: Texture file 'textures/dude/head.tga' holds 3145728 bytes of pixels where the 1227x1024 pixels of "
        "24 bits that its header claims need 3769344; it is not decoded",
        "WARNING: Texture 'head' could not be loaded from 'textures/dude/head.tga'",
        "WARNING: Font metrics file 'fonts/Arial2.csv' line 41 [" + space.substr(0, space.find('\n')) +
            "] has a key other than 'Char 32 Base Width'; the font is made from the lines as they stand",
    };
    EXPECT_EQ(log.Lines(), lines);
    // Loading went on past each of them; the font is made all the same.
    const ResourceManager& resources = ResourceManager::GetInstance();
    EXPECT_FALSE(resources.GetTexture("head"));
    EXPECT_FALSE(resources.GetTexture("cgBoxnm"));
    EXPECT_TRUE(resources.GetTexture("head_NRM"));
    EXPECT_TRUE(resources.GetTexture("cgBox"));
    EXPECT_TRUE(resources.GetTexture("normalmap3"));
    for (const char* key : {"arial normal", "arial bold", "consolas bold"})
        EXPECT_TRUE(resources.GetFont(key)) << key;
    fs::current_path(DataDir());
    fs::remove_all(copy);
}

} // namespace
} // namespace tav

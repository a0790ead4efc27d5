// The catalogue loads every generated texture and font through the real loaders.
#include "demo/TextureCatalogue.h"
#include "assets/Font.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"
#include "tools/texgen/TextureList.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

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
    const fs::path copy = MakeTempDir("texture_catalogue");
    for (const char* folder : {"textures", "fonts"})
    {
        fs::create_directories(copy / folder);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(DataDir()) / folder))
        {
            const fs::path target = copy / fs::relative(entry.path(), DataDir());
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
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

} // namespace
} // namespace tav

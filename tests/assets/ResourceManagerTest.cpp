/*
 * Checks the lookup rules of ResourceManager that need no GL context: misses, null additions,
 * duplicate names and emptying. Fonts built from a null pointer stand for entries, since only
 * their identity and reference counts matter. LogCapture shows which calls report something and
 * which stay quiet.
 */
#include "assets/Font.h"
#include "assets/ResourceManager.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tav
{
namespace
{

class ResourceManagerTest : public ::testing::Test
{
protected:
    // Clearing fonts is enough, because fonts are the only entries these tests store; the other
    // additions pass null and are refused.
    void TearDown() override { ResourceManager::GetInstance().ClearFonts(); }
    ResourceManager& m_resources = ResourceManager::GetInstance();
};

TEST_F(ResourceManagerTest, OnlyTheShaderLookupReportsAMiss)
{
    LogCapture log;
    EXPECT_FALSE(m_resources.GetShader("no shader"));
    // An assertion, not an expectation, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "ERROR:   Shader 'no shader' not found in ResourceManager::GetShader");

    // Drops the shader message so that the final check covers just the three quiet lookups.
    log.Clear();
    EXPECT_FALSE(m_resources.GetTexture("no texture"));
    EXPECT_FALSE(m_resources.GetFont("no font"));
    EXPECT_FALSE(m_resources.GetModel("no model"));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(ResourceManagerTest, EmptyPointersAreRefusedWithoutAMessage)
{
    LogCapture log;
    m_resources.AddShader("empty shader", nullptr);
    m_resources.AddTexture("empty texture", nullptr);
    m_resources.AddFont("empty font", nullptr);
    m_resources.AddModel("empty model", nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_FALSE(m_resources.GetTexture("empty texture"));
    EXPECT_FALSE(m_resources.GetFont("empty font"));
    EXPECT_FALSE(m_resources.GetModel("empty model"));
    // The shader lookup writes an error on a miss, so it has to come after the check that the log
    // is empty.
    EXPECT_FALSE(m_resources.GetShader("empty shader"));
}

TEST_F(ResourceManagerTest, TheFirstEntryUnderANameStaysAndNamesAreCaseSensitive)
{
    auto first = std::make_shared<Font>(nullptr);
    auto second = std::make_shared<Font>(nullptr);
    auto upper = std::make_shared<Font>(nullptr);
    auto unnamed = std::make_shared<Font>(nullptr);
    m_resources.AddFont("arial", first);
    m_resources.AddFont("arial", second);
    m_resources.AddFont("Arial", upper);
    m_resources.AddFont("", unnamed);
    EXPECT_EQ(m_resources.GetFont("arial"), first);
    EXPECT_EQ(m_resources.GetFont("Arial"), upper);
    EXPECT_EQ(m_resources.GetFont(""), unnamed);
    EXPECT_FALSE(m_resources.GetFont("ARIAL"));
    // A trailing space makes a different name: lookups do not trim.
    EXPECT_FALSE(m_resources.GetFont("arial "));
}

TEST_F(ResourceManagerTest, EmptyingReleasesTheMapsReferencesOnly)
{
    auto held = std::make_shared<Font>(nullptr);
    // A weak pointer watches the font without keeping it alive, so it expires as soon as the map
    // lets go.
    std::weak_ptr<Font> dropped;
    {
        auto font = std::make_shared<Font>(nullptr);
        dropped = font;
        m_resources.AddFont("dropped", font);
    }
    m_resources.AddFont("held", held);
    m_resources.ClearFonts();
    EXPECT_FALSE(m_resources.GetFont("held"));
    EXPECT_FALSE(m_resources.GetFont("dropped"));
    EXPECT_TRUE(dropped.expired());
    // The count was 2 while the map held its copy; emptying brings it back to the local reference
    // alone.
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace tav

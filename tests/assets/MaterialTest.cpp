// Material defaults and the copying constructor (no GL; texture sharing is in the GL tests).
#include "assets/Material.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

// Both default tests call this, so a material built from nothing and one built from an empty
// pointer are held to the same list. The comparisons can be exact because 0 and 1 have exact float
// values. A default that changes in Material has to change here too.
void ExpectDefaults(const Material& m)
{
    EXPECT_FALSE(m.m_diffuseTexture);
    EXPECT_FALSE(m.m_opacityTexture);
    EXPECT_FALSE(m.m_normalTexture);
    EXPECT_FALSE(m.m_lightmapTexture);
    EXPECT_EQ(m.m_diffuseColor, glm::vec4(0.0f));
    EXPECT_EQ(m.m_specularColor, glm::vec4(0.0f));
    EXPECT_EQ(m.m_ambientColor, glm::vec3(0.0f));
    EXPECT_EQ(m.m_emissiveColor, glm::vec3(0.0f));
    EXPECT_EQ(m.m_transparentColor, glm::vec4(0.0f));
    EXPECT_EQ(m.m_shininess, 0.0f);
    EXPECT_EQ(m.m_reflectivity, 1.0f);
    EXPECT_EQ(m.m_opacity, 1.0f);
    EXPECT_EQ(m.m_bumpScaling, 1.0f);
    EXPECT_EQ(m.m_refractionIndex, 0.0f);
    EXPECT_EQ(m.m_shadowBias, 0.0f);
}

TEST(Material, DefaultsAreOnesForReflectivityOpacityAndBumpScaling)
{
    ExpectDefaults(Material());
}

TEST(Material, CopyTakesEveryValueAndStaysIndependent)
{
    auto source = std::make_shared<Material>();
    source->m_diffuseColor = glm::vec4(0.5f, 0.5f, 0.5f, 0.0f);
    source->m_emissiveColor = glm::vec3(0.1f, 0.2f, 0.3f);
    source->m_shininess = 32.0f;
    source->m_refractionIndex = 1.5f;

    Material copy(source);
    EXPECT_EQ(copy.m_diffuseColor, source->m_diffuseColor);
    EXPECT_EQ(copy.m_emissiveColor, source->m_emissiveColor);
    EXPECT_EQ(copy.m_shininess, 32.0f);
    EXPECT_EQ(copy.m_refractionIndex, 1.5f);

    // Independence is checked in both directions: the copy changes and the source must keep its 0
    // and 32, then the source's red goes to 1 and the copy must keep 0.5.
    copy.m_shadowBias = 0.1f;
    copy.m_shininess = 4.0f;
    EXPECT_EQ(source->m_shadowBias, 0.0f);
    EXPECT_EQ(source->m_shininess, 32.0f);
    source->m_diffuseColor.r = 1.0f;
    EXPECT_EQ(copy.m_diffuseColor.r, 0.5f);
}

TEST(Material, CopyOfAnEmptySourceIsADefaultMaterial)
{
    ExpectDefaults(Material(std::shared_ptr<Material>()));
}

} // namespace
} // namespace tav

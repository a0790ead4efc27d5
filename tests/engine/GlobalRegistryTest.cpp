/*
 * Checks the start values of the GlobalRegistry singleton and how it treats a key that is added
 * twice. The registry lives as long as the process, so whatever one test stores or switches is
 * seen by the next.
 */
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

namespace tav
{

// Holds only while nothing has yet set the screen size or flipped a switch in this process.
TEST(GlobalRegistry, StartValuesBeforeTheWindowOpens)
{
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    EXPECT_EQ(&registry, &GlobalRegistry::GetInstance());
    EXPECT_EQ(registry.GetScreenSize().first, 0);
    EXPECT_EQ(registry.GetScreenSize().second, 0);
    EXPECT_EQ(registry.m_aspect, 1.0f);
    EXPECT_EQ(registry.m_inverseAspect, 0.0f);
    EXPECT_TRUE(registry.m_ssaoEnabled);
    EXPECT_TRUE(registry.m_dofEnabled);
    EXPECT_TRUE(registry.m_normalMappingEnabled);
}

TEST(GlobalRegistry, DuplicateCodesKeepTheFirstEntry)
{
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    int first = 0;
    int second = 0;
    // Addresses of two ints stand in for objects. They are only stored, compared and printed, so
    // they must not be dereferenced.
    GameObject* a = reinterpret_cast<GameObject*>(&first);
    GameObject* b = reinterpret_cast<GameObject*>(&second);

    LogCapture log;
    registry.AddGameObject(REGISTRY_KEY_CAMERA, a);
    EXPECT_TRUE(log.Lines().empty());
    registry.AddGameObject(REGISTRY_KEY_CAMERA, b);
    ASSERT_EQ(log.Lines().size(), 1u);
    char expected[128];
    // Keys are four characters long, hence the space in front of "cam".
    std::snprintf(expected, sizeof(expected), "ERROR:   Couldn't insert GameObject[%p] for name[ cam]",
                  static_cast<void*>(b));
    EXPECT_EQ(log.Lines()[0], expected);
    EXPECT_EQ(registry.GetGameObject(REGISTRY_KEY_CAMERA), a);

    // Removal frees the key: b, refused above, is accepted afterwards.
    registry.RemoveGameObject(REGISTRY_KEY_CAMERA);
    EXPECT_EQ(registry.GetGameObject(REGISTRY_KEY_CAMERA), nullptr);
    registry.AddGameObject(REGISTRY_KEY_CAMERA, b);
    EXPECT_EQ(registry.GetGameObject(REGISTRY_KEY_CAMERA), b);
    registry.RemoveGameObject(REGISTRY_KEY_CAMERA);

    log.Clear();
    const RegistryKey key = MakeFourCC("tst1");
    registry.AddPointer(key, &first);
    registry.AddPointer(key, &second);
    std::snprintf(expected, sizeof(expected), "ERROR:   Couldn't insert pointer[%p] for name[tst1]",
                  static_cast<void*>(&second));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{expected});
    EXPECT_EQ(registry.GetPointer(key), &first);
    EXPECT_EQ(registry.GetPointer(MakeFourCC("none")), nullptr);
    registry.RemovePointer(key);

    log.Clear();
    registry.AddMatrix(key, glm::mat4(2.0f));
    registry.AddMatrix(key, glm::mat4(3.0f));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"ERROR:   Couldn't insert matrix for name[tst1]"});
    ASSERT_NE(registry.GetMatrix(key), nullptr);
    // A matrix built from 2.0f has 2 on its diagonal, so this element tells the first entry from
    // the refused second one.
    EXPECT_EQ((*registry.GetMatrix(key))[0][0], 2.0f);
}

} // namespace tav

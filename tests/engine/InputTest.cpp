/*
 * Checks how InputHelper turns held keys into single presses, and how SettingsComponent uses those
 * presses to flip the rendering switches. HeldKeys replaces the window's key source, so no window
 * or keyboard takes part. In each frame the held set is changed first, then InputHelper is
 * updated, and only then are presses read.
 */
#include "engine/DerEngine.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/LogCapture.h"
#include "engine/SettingsComponent.h"
#include "engine/Window.h"

#include <gtest/gtest.h>

#include <set>

namespace tav
{

namespace
{
/// Keys held down, as the window layer reports them.
struct HeldKeys
{
    std::set<int> down;
    HeldKeys()
    {
        // The source captures this object, so it must be taken out again in the destructor before
        // the set is gone.
        Window::SetKeySource([this](int key) { return down.count(key) ? 1 : 0; });
    }
    ~HeldKeys() { Window::SetKeySource(nullptr); }
};
} // namespace

TEST(InputHelper, APressIsTheFirstFrameAKeyIsSeenDown)
{
    HeldKeys keys;
    InputHelper input;
    input.AddKey('N');
    GameTime t;
    // frame:     0      1     2     3      4     5
    // N down:    no     yes   yes   no     yes   no
    const bool down[] = {false, true, true, false, true, false};
    const bool pressed[] = {false, true, false, false, true, false};
    for (int frame = 0; frame < 6; ++frame)
    {
        if (down[frame])
            keys.down.insert('N');
        else
            keys.down.erase('N');
        input.Update(t);
        EXPECT_EQ(input.IsKeyPressed('N'), pressed[frame]) << "frame " << frame;
    }
}

TEST(InputHelper, KeysHeldWhenAddedCountAtTheFirstUpdate)
{
    HeldKeys keys;
    keys.down.insert('T');
    InputHelper input;
    input.AddKey('T');
    // Adding a key does not sample it; its state is first read by Update.
    EXPECT_FALSE(input.IsKeyPressed('T'));
    input.Update(GameTime());
    EXPECT_TRUE(input.IsKeyPressed('T'));
    EXPECT_FALSE(input.IsKeyPressed('Q')); // never added
}

// The first entry sees the key up, then down, which is a press, then still down, which is not.
TEST(InputHelper, AKeyAddedTwiceIsAnsweredFromItsFirstEntry)
{
    HeldKeys keys;
    InputHelper input;
    input.AddKey('A');
    input.Update(GameTime());
    keys.down.insert('A');
    input.AddKey('A'); // the second entry starts clear and is never consulted
    input.Update(GameTime());
    EXPECT_TRUE(input.IsKeyPressed('A'));
    input.Update(GameTime());
    EXPECT_FALSE(input.IsKeyPressed('A'));
}

TEST(SettingsComponent, FunctionKeysFlipTheSwitchesOnceAndLogTheNewState)
{
    HeldKeys keys;
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.m_ssaoEnabled = registry.m_dofEnabled = registry.m_normalMappingEnabled = true;
    InputHelper input;
    // SettingsComponent is given no InputHelper directly; it reaches this one through the
    // registry.
    registry.AddPointer(REGISTRY_KEY_INPUT, &input);
    SettingsComponent settings;
    settings.Initialize(nullptr);
    LogCapture log;
    // Input is updated before the settings; the other way round they would act on the previous
    // frame's presses.
    auto frame = [&] {
        input.Update(GameTime());
        settings.Update(GameTime());
    };

    keys.down = {GLFW_KEY_F9, GLFW_KEY_F11};
    for (int i = 0; i < 5; ++i) // held: one flip each
        frame();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"INFO:    SSAO disabled", "INFO:    Normal Mapping disabled"}));
    EXPECT_FALSE(registry.m_ssaoEnabled);
    EXPECT_TRUE(registry.m_dofEnabled);
    EXPECT_FALSE(registry.m_normalMappingEnabled);

    log.Clear();
    keys.down.clear();
    // A frame with no key down is needed in between, or F9 would still count as held and not flip
    // back.
    frame();
    keys.down = {GLFW_KEY_F9, GLFW_KEY_F10};
    frame();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"INFO:    SSAO enabled", "INFO:    DoF disabled"}));

    // The registry outlives this test, so the pointer to the local InputHelper is removed and the
    // switches go back to their start values for other tests.
    registry.RemovePointer(REGISTRY_KEY_INPUT);
    registry.m_ssaoEnabled = registry.m_dofEnabled = registry.m_normalMappingEnabled = true;
}

} // namespace tav

// Golden frames of every scene: each scene played on the scene harness and its picture at the
// checkpoints of its table compared with the references in tests/golden/<scene>/. The
// checkpoints sit where the picture changes: on both sides of the edges of the time windows of
// the scene's passes and overlays, in the middle of the first half of each eased motion (where
// eased and linear motion differ most; at the midpoint they agree), and at the moments of the
// scene's timeline. GoldenFrames says how frames are compared and how to write new references.
#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"
#include "tests/support/GoldenFrames.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

/// The scenes start as the demo starts them, warm-up frames included: what those draw must not
/// show in any frame after them.
class GoldenFramesTest : public SceneTest
{
protected:
    // gtest runs this before each test body, so the warm-up setting is in force by the time the
    // body constructs its scene.
    void SetUp() override
    {
        // The base fixture is set up first, so whatever it does with the same setting, the call
        // after it has the last word.
        SceneTest::SetUp();
        // The setting is static: it belongs to the scene class and not to one object, which is why
        // it can be made here without a scene. Without warm-up frames these tests could not show
        // that such frames leave no trace in the later pictures.
        SceneBase::SetWarmsUpOnStart(true);
    }
};

// The times rise down the table, because one scene is played through once and its checkpoints are
// met on the way. An eased motion is caught a quarter of the way through its time: the focus glide
// of 16-25 s lasts 9 s, so its checkpoint is 16 + 9 / 4 = 18.25 s. When the scene's timing
// changes, the checkpoint has to move with it.
TEST_F(GoldenFramesTest, HelloWorldScene)
{
    // The scene is a local of the test, so it outlives the temporary that plays it and starts
    // fresh for this table.
    HelloWorldScene scene;
    // The name selects the folder of references, so it has to match the folder's name exactly; the
    // text beside a time says what the picture is there to prove.
    GoldenFrames("HelloWorldScene")
        .Play(scene, {
                         {0.90, "spotlight lit before 1 s"},
                         {1.10, "spotlight out from 1 s"},
                         {10.90, "just before the spotlight and the institution title (11 s)"},
                         {11.50, "spotlight back; institution title scrambling in"},
                         {14.00, "institution title on the wall; focus on its curve 5-16 s"},
                         {18.25, "focus glide 16-25 s, eased out: middle of its first half"},
                         {21.50, "authors title scrambling in (21 s)"},
                         {26.00, "authors title in the spotlight"},
                         {30.00, "authors title scrambling out (29 s)"},
                         {36.90, "just before the logo and depth of field (37 s)"},
                         {37.10, "logo and depth of field from 37 s"},
                         {40.10, "spotlight out from 40 s"},
                         {44.25, "logo fading 43-45.5 s; drone to its hold 44-56 s"},
                         {45.40, "the logo's last frames (45.5 s)"},
                         {45.60, "logo gone"},
                         {47.00, "drone to its hold 44-56 s, eased out: middle of its first half"},
                         {60.00, "drone holding, its fins up (59 s)"},
                         {66.00, "drone away 65-69 s, eased out: middle of its first half"},
                         {69.50, "drone at its end"},
                     });
}

// Pairs 0.1 s to either side of an edge pin a switch down: 20.90 and 21.10 enclose the cut at 21
// s, so a cut that came 0.2 s late would still show the old view in the second frame. The two
// doors start together at 30 s but last 2 s and 4 s, so their quarter points differ, 30.50 and
// 31.00, and each door needs a row of its own.
TEST_F(GoldenFramesTest, HelloDoorScene)
{
    HelloDoorScene scene;
    GoldenFrames("HelloDoorScene")
        .Play(scene, {
                         {3.00, "camera on its way 1.5-10 s"},
                         {6.00, "drone turning to its look target 4-8 s"},
                         {10.50, "just before the drone's spotlight (10.6 s)"},
                         {10.70, "drone's spotlight on"},
                         {14.00, "drone on its curve 8-20 s"},
                         {20.90, "the last frames before the cut (21 s)"},
                         {21.10, "pinned camera by door B"},
                         {24.00, "drone's fin clip from 23 s"},
                         {29.90, "signal red before 30 s"},
                         {30.10, "signal green, doors opening"},
                         {30.50, "small door 30-32 s, eased out: middle of its first half"},
                         {31.00, "big door 30-34 s, eased out: middle of its first half"},
                         {38.00, "drone leaving 35-42 s"},
                     });
}

// The god-ray light and the god rays end at different times, 10 s and 15 s, so both ends have
// their own rows: 14.50 shows rays with the light already out. The camera's quarter points are 11
// + 2 / 4 = 11.50 and 28 + 6 / 4 = 29.50; the second lies before 30 s, so that picture also covers
// the end of the stretch without depth of field.
TEST_F(GoldenFramesTest, HelloImpossibROOMScene)
{
    HelloImpossibROOMScene scene;
    GoldenFrames("HelloImpossibROOMScene")
        .Play(scene, {
                         {2.00, "god rays through the closing doors"},
                         {9.90, "just before the god-ray light and depth of field end (10 s)"},
                         {10.10, "god-ray light and depth of field off"},
                         {11.50, "camera 11-13 s, eased in and out: middle of its first half"},
                         {14.50, "god rays until 15 s"},
                         {15.50, "god rays off"},
                         {20.00, "drone rising 19-22 s"},
                         {26.00, "drone on its curve 22-32 s"},
                         {29.50, "camera 28-34 s, eased out: middle of its first half; no depth of field"},
                         {30.50, "depth of field again from 30 s"},
                         {36.00, "drone's clip from 35 s; look helper 35-37 s"},
                         {42.00, "drone leaving 40-44 s"},
                     });
}

// The fades are sampled inside their span, where the level is neither black nor full: 52.50 is the
// middle of 52-53 s, 57.50 the middle of 56-59 s and 64.00 the middle of 63-65 s. A fade with a
// wrong length or start would show up there as a different brightness.
TEST_F(GoldenFramesTest, HelloTavScene)
{
    HelloTavScene scene;
    GoldenFrames("HelloTavScene")
        .Play(scene, {
                         {3.00, "drone backing in 0-5 s; first shake from 1.5 s"},
                         {8.90, "depth of field until 9 s"},
                         {9.10, "second camera from 9 s, no depth of field"},
                         {16.50, "drone to the jar 15-21 s, eased in and out: middle of its first half"},
                         {23.25, "drone to its hover 22-27 s, eased in and out: middle of its first half"},
                         {32.90, "just before the figure (33 s)"},
                         {33.10, "figure from 33 s"},
                         {39.60, "gun in the shadow and SSAO passes from 39.5 s; figure walking"},
                         {41.50, "depth of field from 41 s; red drone"},
                         {42.10, "gun drawn from 42 s"},
                         {43.90, "just before the muzzle flash (44 s)"},
                         {44.10, "muzzle flash and its light from 44 s"},
                         {47.90, "just before the blood splatter (48 s)"},
                         {48.10, "blood splatter from 48 s; figure running"},
                         {50.50, "blood splatter, a later picture"},
                         {52.50, "fade to black 52-53 s"},
                         {57.50, "fading back 56-59 s; gun, figure and splatter gone"},
                         {64.00, "fade to black 63-65 s"},
                         {66.50, "logo fading in 66-68 s"},
                         {73.00, "logo fading out 72-74 s"},
                         {74.50, "black after the logo"},
                     });
}

// The fade runs from 60 s to the scene's end at 70 s, so 65.00 is its middle and 69.50 leaves a
// trace of picture to compare. The rows at 35 s and 50 s sit on no edge; they check how far the
// credits have risen during the long even stretch.
TEST_F(GoldenFramesTest, HelloCreditsScene)
{
    HelloCreditsScene scene;
    GoldenFrames("HelloCreditsScene")
        .Play(scene, {
                         {2.00, "camera 0-20 s setting out; set lit by both ambient levels"},
                         {5.00, "camera 0-20 s, eased in and out: middle of its first half"},
                         {8.00, "focus 4-20 s, eased out: middle of its first half"},
                         {12.00, "sun half faded"},
                         {20.50, "camera and focus at rest; credits rising"},
                         {24.50, "sun at its floor, both ambient levels out (24 s)"},
                         {35.00, "credits rising"},
                         {50.00, "credits rising"},
                         {59.90, "just before the fade (60 s)"},
                         {60.50, "fade to black begun"},
                         {65.00, "fade half way"},
                         {69.50, "nearly black"},
                     });
}

} // namespace
} // namespace tav

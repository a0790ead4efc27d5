#pragma once

#include "tests/support/ScenePicture.h"

#include <string>
#include <vector>

namespace tav
{

class SceneBase;

/// One checkpoint of a scene's golden frames: the scene time and why the picture is looked at
/// there (printed with a failure).
struct GoldenCheckpoint
{
    double time;
    const char* why;
};

/// Golden frames of one scene: the scene played on the scene harness (simulated clock, every
/// random source seeded, the frames before each checkpoint drawn as the frame loop would), its
/// picture at each checkpoint box-filtered to 320 x 180 and compared with the reference in
/// tests/golden/<scene>/<time>.png.
///
/// A frame fails when, against its reference, more than MAX_SHARE_PERCENT of its pixels have a
/// channel more than LEVEL levels off, or the mean difference is over MAX_MEAN (levels per
/// channel). How the limits were chosen is written in GoldenFrames.cpp.
///
/// A failing frame writes reference | new | difference (times 8) to
/// <build>/golden-failures/<scene>/<time>.png, which the failure message names.
/// With TAV_GOLDEN_WRITE=1 the frames are written as the new references instead, and each frame
/// that changed is printed (scripts/golden).
class GoldenFrames
{
public:
    static constexpr int REDUCTION = 4;
    static constexpr int LEVEL = 32;
    static constexpr double MAX_SHARE_PERCENT = 0.05;
    static constexpr double MAX_MEAN = 1.5;
    /// Frames drawn before each checkpoint.
    static constexpr int FRAMES_BEFORE = 6;
    static constexpr uint32_t SEED = 7;

    explicit GoldenFrames(std::string sceneName);

    /// Plays the scene (fresh, not yet begun) through the checkpoints, in increasing time, and
    /// checks each frame; GoogleTest failures name the checkpoint and the folder of the pictures.
    void Play(SceneBase& scene, const std::vector<GoldenCheckpoint>& checkpoints);

    /// The reference's file name of a scene time, e.g. "014.50.png".
    static std::string FileName(double time);
    /// tests/golden/<scene> in the source tree.
    std::string ReferenceDir() const;
    /// <build>/golden-failures/<scene>.
    std::string FailureDir() const;

private:
    void Check(const GoldenCheckpoint& checkpoint, const ScenePicture& frame);

    std::string m_sceneName;
    bool m_writing;
};

} // namespace tav

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

/// An RGB picture, 8 bits per channel, bottom row first (as glReadPixels gives it): the frames
/// of the picture check and of the golden-frame tests, at the window's size or reduced.
struct ScenePicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool Empty() const { return rgb.empty(); }
    bool SameSize(const ScenePicture& other) const { return width == other.width && height == other.height; }

    /// The picture box-filtered by a whole factor (each pixel the rounded mean of a factor x
    /// factor block); the size must be a multiple of it.
    ScenePicture Reduced(int factor) const;
    /// reference | this | difference side by side; the difference is |a - b| per channel times
    /// `gain`, so that a few levels show.
    static ScenePicture SideBySide(const ScenePicture& reference, const ScenePicture& picture, int gain = 8);

    /// PNG, RGB; false (with a log line) when it cannot be written.
    bool WritePng(const std::string& path) const;
    /// Any PNG, as RGB; an empty picture when it cannot be read.
    static ScenePicture LoadPng(const std::string& path);
};

/// How far a picture is from another of the same size, in levels per channel.
struct PictureDifference
{
    /// Mean absolute difference over every channel of every pixel.
    double mean = 0.0;
    /// Share of the pixels with a channel more than `level` off, in per cent.
    double sharePercent = 0.0;
    /// The largest difference of one channel.
    int maximum = 0;

    /// Compares two pictures of the same size (a different size gives maximum 255 and 100 %).
    static PictureDifference Of(const ScenePicture& a, const ScenePicture& b, int level);
};

} // namespace tav

#pragma once

#include "scene/TimedMotion.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

class GameObject;
class Motion;

/// One row of a typed motion table. Times are scene times (seconds after the scene's Start);
/// an endless motion has neither. The easing is "linear" for the default, the name of one of
/// the known easings, or "" for a kind that has none. lookAt is the object a look-at motion
/// keeps its target on; detail (clip, count and speed of an animation; start, frequency and
/// amplitude of a bob; "towards" and the quoted name of what an up-vector motion aims at) is
/// compared only where the row gives one.
struct MotionRow
{
    MotionRow() = default;
    MotionRow(std::string kind_, const GameObject* target_, std::optional<double> start_, std::optional<double> end_,
              std::string easing_, const GameObject* lookAt_ = nullptr, std::string detail_ = "")
        : kind(std::move(kind_)), target(target_), start(start_), end(end_), easing(std::move(easing_)),
          lookAt(lookAt_), detail(std::move(detail_))
    {
    }

    std::string kind;
    const GameObject* target = nullptr;
    std::optional<double> start;
    std::optional<double> end;
    std::string easing;
    const GameObject* lookAt = nullptr;
    std::string detail;
};

/// An easing function the rows may name, besides "linear", "EaseOutQuad" and "EaseInOutQuad".
using NamedEasing = std::pair<float (*)(double), std::string>;

/// The class name of a motion ("StraightMotion", "TimedLookAtMotion", ...); "(unknown)" else.
std::string MotionKind(const Motion& motion);

/// A configured motion list as rows, in its order, with times relative to sceneStart.
std::vector<MotionRow> MotionRows(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                                  const std::vector<NamedEasing>& easings = {});

/// Expects a configured motion list to be the typed table, row by row, naming the list on failure.
void ExpectMotionList(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                      const std::vector<MotionRow>& expected, const std::string& what,
                      const std::vector<NamedEasing>& easings = {});

} // namespace tav

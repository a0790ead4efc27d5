#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tav
{

class GameObject;
class Motion;

/// The easing of a timed motion, as a table names it.
enum class RowEasing
{
    None,      ///< no easing: the identity (and every motion that has no easing)
    InOutQuad, ///< EaseInOutQuad
    OutQuad,   ///< EaseOutQuad
    Other,     ///< some other function
};

/// One row of a typed motion table: the motion's class, its target's name, its start and end
/// relative to the scene's start (none for an endless motion), its easing, and what it follows
/// or plays (see MotionRows).
struct MotionRow
{
    std::string kind;
    std::string target;
    std::optional<double> start;
    std::optional<double> end;
    RowEasing easing = RowEasing::None;
    std::string detail;
};

/// The name a row gives an object: its own name, "(none)" for null, "(unnamed)" for an object
/// the scene gave no name.
std::string RowName(const GameObject* object);

/// A motion list as rows, in its order, with times relative to sceneStart. The detail is the
/// look-at object's name for the look-at motions, "clip x times @ speed" for a clip motion
/// (the clip's four letters), "towards <name>" for AlignUpVectorTowards, and empty otherwise.
std::vector<MotionRow> MotionRows(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart);

/// Expects a configured motion list to be the typed table row by row (times within 1e-9 s),
/// naming the list and the row on failure.
void ExpectMotionList(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                      const std::vector<MotionRow>& expected, const std::string& what);

std::ostream& operator<<(std::ostream& out, RowEasing easing);
std::ostream& operator<<(std::ostream& out, const MotionRow& row);

} // namespace tav

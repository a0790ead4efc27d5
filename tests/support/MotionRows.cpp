/*
 * Turns a list of motion objects into plain rows and compares these with a typed table. MotionRows
 * asks MotionKind for the class name and uses dynamic_cast to pick up the times, easing, look-at
 * object and detail that the motion's class offers. ExpectMotionList builds the rows and checks
 * them against the expected ones by position, so order matters. Small text helpers serve the row
 * fields and the failure messages.
 */
#include "tests/support/MotionRows.h"

#include "demo/Easing.h"
#include "scene/AlignUpVectorTowards.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/CubicBezierMotion.h"
#include "scene/EllipticalXZMotion.h"
#include "scene/GameObject.h"
#include "scene/LookAlongMoveDirectionMotion.h"
#include "scene/LookAtMotion.h"
#include "scene/QuadraticBezierMotion.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "scene/WildShakeMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <typeindex>
#include <typeinfo>

namespace tav
{

namespace
{

// target() gives a pointer only if the function object holds exactly a float (*)(double); a lambda
// gives null even when it computes the same curve. Null therefore splits into "(none)" for an
// empty function and "(not a plain function)" for the rest. Known easings are recognised by
// address, the caller's list after the three fixed ones.
std::string EasingName(const EasingFunction& easing, const std::vector<NamedEasing>& easings)
{
    using Plain = float (*)(double);
    const Plain* plain = easing.target<Plain>();
    if (!plain)
        return easing ? "(not a plain function)" : "(none)";
    if (*plain == &IdentityEasing)
        return "linear";
    if (*plain == &EaseOutQuad)
        return "EaseOutQuad";
    if (*plain == &EaseInOutQuad)
        return "EaseInOutQuad";
    for (const NamedEasing& named : easings)
        if (*plain == named.first)
            return named.second;
    return "(unknown easing)";
}

// Real names are quoted, so an object named (none) cannot be mistaken for a null pointer.
std::string Name(const GameObject* object)
{
    if (!object)
        return "(none)";
    return object->m_name.empty() ? "(unnamed)" : "\"" + object->m_name + "\"";
}

std::string Time(const std::optional<double>& t)
{
    if (!t)
        return "endless";
    char text[32];
    // %g keeps six significant digits, so 1234.5678 reads 1234.57, and its longest output fits the
    // buffer.
    std::snprintf(text, sizeof text, "%g", *t);
    return text;
}

std::string FourCCName(uint32_t id)
{
    // The first character sits in the highest byte that is not zero.
    std::string name;
    // Walks the bytes from high to low and skips zeros: 0x52554E31 gives RUN1, 0x00414243 gives
    // ABC, and 0 gives an empty string.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (const char c = static_cast<char>((id >> shift) & 0xFF))
            name += c;
    return name;
}

} // namespace

std::string MotionKind(const Motion& motion)
{
    static const std::vector<std::pair<std::type_index, const char*>> kinds = {
        {typeid(StraightMotion), "StraightMotion"},
        {typeid(QuadraticBezierMotion), "QuadraticBezierMotion"},
        {typeid(CubicBezierMotion), "CubicBezierMotion"},
        {typeid(TimedLookAtMotion), "TimedLookAtMotion"},
        {typeid(LookAtMotion), "LookAtMotion"},
        {typeid(LookAlongMoveDirectionMotion), "LookAlongMoveDirectionMotion"},
        {typeid(UserDefinedMotion), "UserDefinedMotion"},
        {typeid(SinusYMotion), "SinusYMotion"},
        {typeid(AnimateNTimesMotion), "AnimateNTimesMotion"},
        {typeid(EllipticalXZMotion), "EllipticalXZMotion"},
        {typeid(WildShakeMotion), "WildShakeMotion"},
        {typeid(AlignUpVectorTowards), "AlignUpVectorTowards"},
    };
    // typeid of the reference gives the object's dynamic class. The match is exact, so a class
    // derived from a listed one reads as (unknown), not as its base.
    const std::type_index type(typeid(motion));
    for (const auto& kind : kinds)
        if (kind.first == type)
            return kind.second;
    return "(unknown)";
}

std::vector<MotionRow> MotionRows(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                                  const std::vector<NamedEasing>& easings)
{
    std::vector<MotionRow> rows;
    for (const std::shared_ptr<Motion>& motion : motions)
    {
        MotionRow row;
        if (!motion)
        {
            // A null motion still takes a row, which keeps the rows after it at their place in the
            // list.
            row.kind = "(null)";
            rows.push_back(row);
            continue;
        }
        row.kind = MotionKind(*motion);
        row.target = motion->GetTarget();
        // Only a TimedMotion fills start and end; for other kinds both stay empty, which reads as
        // endless. With sceneStart 100, a stored start of 105 becomes 5.
        if (const auto* timed = dynamic_cast<const TimedMotion*>(motion.get()))
        {
            row.start = timed->m_startTime - sceneStart;
            row.end = timed->m_endTime - sceneStart;
        }
        // Kinds outside these three keep an empty easing text, which differs from the (none) of an
        // unset easing function.
        if (const auto* m = dynamic_cast<const StraightMotion*>(motion.get()))
            row.easing = EasingName(m->m_easing, easings);
        else if (const auto* m = dynamic_cast<const QuadraticBezierMotion*>(motion.get()))
            row.easing = EasingName(m->m_easing, easings);
        else if (const auto* m = dynamic_cast<const CubicBezierMotion*>(motion.get()))
            row.easing = EasingName(m->m_easing, easings);
        if (const auto* m = dynamic_cast<const LookAtMotion*>(motion.get()))
            row.lookAt = m->m_lookAtObject;
        else if (const auto* m = dynamic_cast<const TimedLookAtMotion*>(motion.get()))
            row.lookAt = m->m_lookAtObject;
        // Stays empty for kinds without a detail; snprintf cuts longer texts at 127 characters. A
        // bob's start is printed as stored, without subtracting sceneStart.
        char detail[128] = "";
        if (const auto* m = dynamic_cast<const AnimateNTimesMotion*>(motion.get()))
            std::snprintf(detail, sizeof detail, "'%s' x%d speed %g", FourCCName(m->m_clipId).c_str(), m->m_times,
                          m->m_speed);
        else if (const auto* m = dynamic_cast<const SinusYMotion*>(motion.get()))
            std::snprintf(detail, sizeof detail, "from %g, %.7g rad/s, amplitude %g", m->m_startTime, m->m_frequency,
                          m->m_amplitude);
        else if (const auto* m = dynamic_cast<const LookAlongMoveDirectionMotion*>(motion.get()))
            std::snprintf(detail, sizeof detail, "last %u positions", m->m_maxHistory);
        else if (const auto* m = dynamic_cast<const AlignUpVectorTowards*>(motion.get()))
            std::snprintf(detail, sizeof detail, "towards %s", Name(m->m_towards).c_str());
        row.detail = detail;
        rows.push_back(row);
    }
    return rows;
}

void ExpectMotionList(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                      const std::vector<MotionRow>& expected, const std::string& what,
                      const std::vector<NamedEasing>& easings)
{
    // Times are sums and differences of the scene start and the script's offsets.
    constexpr double TIME_TOLERANCE = 1e-9;
    const std::vector<MotionRow> rows = MotionRows(motions, sceneStart, easings);
    EXPECT_EQ(rows.size(), expected.size()) << what;
    // Rows pair up by index, so one motion missing early can make the later rows differ too. The
    // shorter list sets the end, since a failed size check does not stop the function.
    for (size_t i = 0; i < std::min(rows.size(), expected.size()); ++i)
    {
        const MotionRow& row = rows[i];
        const MotionRow& want = expected[i];
        const std::string at =
            what + ", motion " + std::to_string(i + 1) + " (" + want.kind + " of " + Name(want.target) + ")";
        EXPECT_EQ(row.kind, want.kind) << at;
        EXPECT_EQ(row.target, want.target) << at << ": target " << Name(row.target);
        EXPECT_EQ(row.start.has_value(), want.start.has_value()) << at << ": start " << Time(row.start);
        EXPECT_EQ(row.end.has_value(), want.end.has_value()) << at << ": end " << Time(row.end);
        // Needs both values; a time present on one side only is reported above. The tolerance
        // absorbs rounding such as 100.3 - 100, which gives 0.29999999999999716.
        if (row.start && want.start)
        {
            EXPECT_NEAR(*row.start, *want.start, TIME_TOLERANCE) << at << ": start";
        }
        if (row.end && want.end)
        {
            EXPECT_NEAR(*row.end, *want.end, TIME_TOLERANCE) << at << ": end";
        }
        EXPECT_EQ(row.easing, want.easing) << at << ": easing";
        EXPECT_EQ(row.lookAt, want.lookAt) << at << ": looks at " << Name(row.lookAt);
        // An empty expected detail leaves the motion's detail unchecked.
        if (!want.detail.empty())
        {
            EXPECT_EQ(row.detail, want.detail) << at;
        }
    }
}

} // namespace tav

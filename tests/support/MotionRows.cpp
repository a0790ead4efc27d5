#include "tests/support/MotionRows.h"

#include "demo/Easing.h"
#include "engine/FourCC.h"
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
#include <cmath>
#include <cstdio>

namespace tav
{

namespace
{

RowEasing EasingOf(const EasingFunction& easing)
{
    if (!easing)
        return RowEasing::None;
    using Plain = float (*)(double);
    const Plain* plain = easing.target<Plain>();
    if (plain == nullptr)
        return RowEasing::Other;
    if (*plain == &IdentityEasing)
        return RowEasing::None;
    if (*plain == &EaseInOutQuad)
        return RowEasing::InOutQuad;
    if (*plain == &EaseOutQuad)
        return RowEasing::OutQuad;
    return RowEasing::Other;
}

std::string ClipName(uint32_t clip)
{
    std::string name = FourCCToString(clip);
    name.erase(0, name.find_first_not_of(' '));
    return name;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Time(const std::optional<double>& t)
{
    return t ? Number(*t) : std::string("endless");
}

/// The class name and the kind-specific part of a row.
void Describe(Motion& motion, MotionRow& row)
{
    if (auto* m = dynamic_cast<StraightMotion*>(&motion))
    {
        row.kind = "StraightMotion";
        row.easing = EasingOf(m->m_easing);
    }
    else if (auto* m = dynamic_cast<QuadraticBezierMotion*>(&motion))
    {
        row.kind = "QuadraticBezierMotion";
        row.easing = EasingOf(m->m_easing);
    }
    else if (dynamic_cast<CubicBezierMotion*>(&motion))
        row.kind = "CubicBezierMotion";
    else if (auto* m = dynamic_cast<AnimateNTimesMotion*>(&motion))
    {
        row.kind = "AnimateNTimesMotion";
        row.detail = ClipName(m->m_clipId) + " x" + std::to_string(m->m_times) + " @ " + Number(m->m_speed);
    }
    else if (auto* m = dynamic_cast<TimedLookAtMotion*>(&motion))
    {
        row.kind = "TimedLookAtMotion";
        row.detail = RowName(m->m_lookAtObject);
    }
    else if (dynamic_cast<WildShakeMotion*>(&motion))
        row.kind = "WildShakeMotion";
    else if (auto* m = dynamic_cast<LookAtMotion*>(&motion))
    {
        row.kind = "LookAtMotion";
        row.detail = RowName(m->m_lookAtObject);
    }
    else if (dynamic_cast<SinusYMotion*>(&motion))
        row.kind = "SinusYMotion";
    else if (dynamic_cast<EllipticalXZMotion*>(&motion))
        row.kind = "EllipticalXZMotion";
    else if (auto* m = dynamic_cast<AlignUpVectorTowards*>(&motion))
    {
        row.kind = "AlignUpVectorTowards";
        row.detail = "towards " + RowName(m->m_towards);
    }
    else if (dynamic_cast<UserDefinedMotion*>(&motion))
        row.kind = "UserDefinedMotion";
    else if (dynamic_cast<LookAlongMoveDirectionMotion*>(&motion))
        row.kind = "LookAlongMoveDirectionMotion";
    else
        row.kind = "(unknown motion)";
}

bool SameTime(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::fabs(*a - *b) <= 1e-9;
}

} // namespace

std::string RowName(const GameObject* object)
{
    if (object == nullptr)
        return "(none)";
    if (!object->m_name.empty())
        return object->m_name;
    return "(unnamed)";
}

std::vector<MotionRow> MotionRows(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart)
{
    std::vector<MotionRow> rows;
    for (const std::shared_ptr<Motion>& motion : motions)
    {
        MotionRow row;
        if (!motion)
        {
            row.kind = "(null motion)";
            rows.push_back(row);
            continue;
        }
        Describe(*motion, row);
        row.target = RowName(motion->GetTarget());
        if (auto* timed = dynamic_cast<TimedMotion*>(motion.get()))
        {
            row.start = timed->m_startTime - sceneStart;
            row.end = timed->m_endTime - sceneStart;
        }
        rows.push_back(row);
    }
    return rows;
}

void ExpectMotionList(const std::vector<std::shared_ptr<Motion>>& motions, double sceneStart,
                      const std::vector<MotionRow>& expected, const std::string& what)
{
    const std::vector<MotionRow> rows = MotionRows(motions, sceneStart);
    EXPECT_EQ(rows.size(), expected.size()) << what;
    for (size_t i = 0; i < std::min(rows.size(), expected.size()); ++i)
    {
        const MotionRow& a = rows[i];
        const MotionRow& e = expected[i];
        const bool same = a.kind == e.kind && a.target == e.target && SameTime(a.start, e.start) &&
                          SameTime(a.end, e.end) && a.easing == e.easing && a.detail == e.detail;
        EXPECT_TRUE(same) << what << ", row " << i + 1 << ":\n  configured " << a << "\n  expected   " << e;
    }
}

std::ostream& operator<<(std::ostream& out, RowEasing easing)
{
    switch (easing)
    {
    case RowEasing::None: return out << "none";
    case RowEasing::InOutQuad: return out << "EaseInOutQuad";
    case RowEasing::OutQuad: return out << "EaseOutQuad";
    case RowEasing::Other: return out << "other";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const MotionRow& row)
{
    return out << row.kind << " | " << row.target << " | " << Time(row.start) << " .. " << Time(row.end) << " | "
               << row.easing << " | " << row.detail;
}

} // namespace tav

/*
 * Represents a set of times as a list of intervals, each end open or closed. The factories other
 * than Never build one interval through Single, Or appends one list to another, and Holds accepts
 * a time as soon as one interval contains it. Nothing is sorted or merged, so equality and the
 * text form depend on the order in which windows were joined.
 */
#include "demo/passes/TimeWindow.h"

#include <cstdio>
#include <limits>

namespace tav
{

namespace
{
constexpr double INF = std::numeric_limits<double>::infinity();
} // namespace

TimeWindow TimeWindow::Single(double start, bool startClosed, double end, bool endClosed)
{
    TimeWindow window;
    window.m_intervals.push_back(Interval{start, end, startClosed, endClosed});
    return window;
}

TimeWindow TimeWindow::Always()
{
    // The infinite ends are closed, so even an infinite time is held; a NaN fails both comparisons
    // in Holds.
    return Single(-INF, true, INF, true);
}

TimeWindow TimeWindow::Never()
{
    return TimeWindow();
}

TimeWindow TimeWindow::Before(double end)
{
    return Single(-INF, true, end, false);
}

TimeWindow TimeWindow::UpTo(double end)
{
    return Single(-INF, true, end, true);
}

TimeWindow TimeWindow::After(double start)
{
    return Single(start, false, INF, true);
}

TimeWindow TimeWindow::From(double start)
{
    return Single(start, true, INF, true);
}

TimeWindow TimeWindow::Between(double start, double end)
{
    return Single(start, false, end, false);
}

TimeWindow TimeWindow::BetweenUpTo(double start, double end)
{
    // Leaving the start out lets windows adjoin without overlap: with (0, 2] and (2, 5], the time
    // 2 belongs to the first alone.
    return Single(start, false, end, true);
}

TimeWindow TimeWindow::Or(const TimeWindow& other) const
{
    TimeWindow united = *this;
    united.m_intervals.insert(united.m_intervals.end(), other.m_intervals.begin(), other.m_intervals.end());
    return united;
}

bool TimeWindow::Holds(double t) const
{
    for (const Interval& i : m_intervals)
    {
        const bool afterStart = i.startClosed ? t >= i.start : t > i.start;
        const bool beforeEnd = i.endClosed ? t <= i.end : t < i.end;
        if (afterStart && beforeEnd)
            return true;
    }
    return false;
}

// Compares the lists, not the times they cover: Before(3).Or(From(3)) holds what Always() holds,
// yet has two intervals against one and is unequal.
bool TimeWindow::operator==(const TimeWindow& other) const
{
    if (m_intervals.size() != other.m_intervals.size())
        return false;
    for (size_t i = 0; i < m_intervals.size(); ++i)
    {
        const Interval& a = m_intervals[i];
        const Interval& b = other.m_intervals[i];
        if (a.start != b.start || a.end != b.end || a.startClosed != b.startClosed || a.endClosed != b.endClosed)
            return false;
    }
    return true;
}

std::string TimeWindow::ToString() const
{
    if (m_intervals.empty())
        return "never";
    std::string text;
    for (const Interval& i : m_intervals)
    {
        char interval[96];
        // %g keeps six significant digits, so ends that differ only beyond those print alike.
        std::snprintf(interval, sizeof interval, "%c%g, %g%c", i.startClosed ? '[' : '(', i.start, i.end,
                      i.endClosed ? ']' : ')');
        text += (text.empty() ? "" : " | ") + std::string(interval);
    }
    return text;
}

} // namespace tav

#include "demo/passes/TimeWindow.h"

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

} // namespace tav

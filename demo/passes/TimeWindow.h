#pragma once

#include <string>
#include <vector>

namespace tav
{

/// A set of scene times (seconds since the scene's Start) as a union of intervals, each end
/// open or closed: the windows in which a scene draws an object, lights a light or picks a
/// composition.
class TimeWindow
{
public:
    /// Every time.
    static TimeWindow Always();
    /// No time at all.
    static TimeWindow Never();
    /// t < end.
    static TimeWindow Before(double end);
    /// t <= end.
    static TimeWindow UpTo(double end);
    /// t > start.
    static TimeWindow After(double start);
    /// t >= start.
    static TimeWindow From(double start);
    /// start < t < end.
    static TimeWindow Between(double start, double end);
    /// start < t <= end.
    static TimeWindow BetweenUpTo(double start, double end);

    /// The union of this window and another.
    TimeWindow Or(const TimeWindow& other) const;

    bool Holds(double t) const;

    /// The same intervals in the same order (the test tables compare configured windows).
    bool operator==(const TimeWindow& other) const;
    bool operator!=(const TimeWindow& other) const { return !(*this == other); }
    /// The intervals as text, e.g. "(39.5, 62) | [-inf, 9)": for log lines and test messages.
    std::string ToString() const;

private:
    struct Interval
    {
        double start;
        double end;
        bool startClosed;
        bool endClosed;
    };

    TimeWindow() = default;
    static TimeWindow Single(double start, bool startClosed, double end, bool endClosed);

    std::vector<Interval> m_intervals;
};

} // namespace tav

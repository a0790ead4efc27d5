#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tav
{
/// Ends the process with the row's name when a table row has not ended after a few seconds: a
/// load that blocks (on a pipe, say) or runs away fails the suite at once instead of hanging it.
class RowWatchdog
{
public:
    explicit RowWatchdog(std::string row);
    ~RowWatchdog();
    RowWatchdog(const RowWatchdog&) = delete;
    RowWatchdog& operator=(const RowWatchdog&) = delete;

private:
    void Watch();

    std::string m_row;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};
} // namespace tav

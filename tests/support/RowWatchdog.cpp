#include "tests/support/RowWatchdog.h"

#include "tests/support/TestTime.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace tav
{
namespace
{
/// Long enough for the slowest row on a loaded two-core machine, short against CTest's timeout;
/// stretched with the rest of the tests' times (the sanitizers slow a load down several times).
std::chrono::seconds RowLimit()
{
    return std::chrono::seconds(ScaledSeconds(20));
}
} // namespace

RowWatchdog::RowWatchdog(std::string row) : m_row(std::move(row)), m_thread([this] { Watch(); }) {}

RowWatchdog::~RowWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_one();
    m_thread.join();
}

void RowWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ended.wait_for(lock, RowLimit(), [this] { return m_done; }))
    {
        std::cerr << "The row '" << m_row << "' did not end: the load blocks or runs away" << std::endl;
        std::abort();
    }
}
} // namespace tav

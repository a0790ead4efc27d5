#pragma once

#include "demo/passes/TimeWindow.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace tav
{

class GameMesh;
class GameModel;

/// The models a pass draws, in drawing order, each with the scene-time window in which it is
/// drawn. An entry refers to the scene's model pointer itself, so a list made once in the scene's
/// constructor follows the models that Initialize creates and Finalize deletes; a null model is
/// skipped.
class ModelList
{
public:
    struct Entry
    {
        GameModel* const* model;
        TimeWindow window;
    };

    ModelList() = default;
    /// Models drawn at every time.
    ModelList(std::initializer_list<GameModel* const*> models);

    /// Appends a model drawn while the window holds.
    ModelList& Add(GameModel* const& model, const TimeWindow& window = TimeWindow::Always());

    /// Calls f for each model that exists and whose window holds at scene time t, in order.
    void ForEach(double t, const std::function<void(GameModel& model)>& f) const;
    /// Whether any model would be visited at scene time t.
    bool AnyAt(double t) const;
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace tav

/*
 * Calls a function on the listed models that exist and are shown at a given time. Entries hold the
 * addresses of the caller's model pointers, so a model set or replaced later is picked up at the
 * next call, and those pointers must outlive the list.
 */
#include "demo/passes/ModelList.h"

#include "scene/GameModel.h"
#include "scene/WarmUpFrame.h"

namespace tav
{

ModelList::ModelList(std::initializer_list<GameModel* const*> models)
{
    for (GameModel* const* model : models)
        m_entries.push_back(Entry{model, TimeWindow::Always()});
}

ModelList& ModelList::Add(GameModel* const& model, const TimeWindow& window)
{
    m_entries.push_back(Entry{&model, window});
    return *this;
}

void ModelList::ForEach(double t, const std::function<void(GameModel& model)>& f) const
{
    for (const Entry& entry : m_entries)
    {
        GameModel* model = entry.model ? *entry.model : nullptr;
        if (model && (entry.window.Holds(t) || WarmUpFrame::Active()))
            f(*model);
    }
}

bool ModelList::AnyAt(double t) const
{
    // The same test as in ForEach: false means ForEach would call nothing at this t.
    for (const Entry& entry : m_entries)
        if (entry.model && *entry.model && (entry.window.Holds(t) || WarmUpFrame::Active()))
            return true;
    return false;
}

} // namespace tav

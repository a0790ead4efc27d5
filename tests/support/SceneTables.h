#pragma once

#include "demo/passes/ModelList.h"
#include "demo/passes/TimeWindow.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

class GameModel;

/// GoogleTest prints a window in a failure message as its intervals.
void PrintTo(const TimeWindow& window, std::ostream* out);

/// The catalogue key of the model a scene object shows ("hangar", "dude"); "(missing)" for a
/// null object, "(unknown)" for a model the catalogue does not hold.
std::string CatalogueName(const GameModel* model);

/// One row of a typed model-list table: the catalogue key and the window it is drawn in.
using ModelRow = std::pair<std::string, TimeWindow>;

/// A model list as rows, in its order: each entry's catalogue key (as CatalogueName) and window.
std::vector<ModelRow> ModelRows(const ModelList& models);

/// Expects a configured model list to be the typed table, row by row, naming the list on failure.
void ExpectModelList(const ModelList& models, const std::vector<ModelRow>& expected, const std::string& what);

} // namespace tav

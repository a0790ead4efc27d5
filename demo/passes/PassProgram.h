#pragma once

#include "demo/passes/ModelList.h"

#include <functional>
#include <memory>

namespace tav
{

class GameModel;
class Shader;

/// The program of that name from the ResourceManager (which logs a miss).
std::shared_ptr<Shader> FetchPassProgram(const char* name);
/// Logs the ERROR for a program registered under name that is not of the class a pass drives.
void ReportWrongProgramClass(const char* name);

/// The program of that name as the class a pass drives it with; empty when it is missing or of
/// another class (both logged).
template <class T> std::shared_ptr<T> FetchPassProgramAs(const char* name)
{
    std::shared_ptr<Shader> program = FetchPassProgram(name);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(program);
    if (program && !typed)
        ReportWrongProgramClass(name);
    return typed;
}

/// Binds the program around the models of the list that are drawn at scene time t; binds nothing
/// when there is no program or no such model.
void DrawModelGroup(Shader* program, const ModelList& models, double t, const std::function<void(GameModel&)>& draw);

} // namespace tav

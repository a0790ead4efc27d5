/*
 * Fetches programs by name for the passes and draws model lists with them. FetchPassProgramAs in
 * the header builds on the first two functions.
 */
#include "demo/passes/PassProgram.h"

#include "assets/ResourceManager.h"
#include "demo/passes/FetchedPrograms.h"
#include "assets/Shader.h"
#include "engine/Log.h"

namespace tav
{

std::shared_ptr<Shader> FetchPassProgram(const char* name)
{
    std::shared_ptr<Shader> program = ResourceManager::GetInstance().GetShader(name);
    FetchedPrograms::Note(program);
    return program;
}

void ReportWrongProgramClass(const char* name)
{
    LogError("Shader '%s' is not of the class its render pass draws with", name);
}

void DrawModelGroup(Shader* program, const ModelList& models, double t, const std::function<void(GameModel&)>& draw)
{
    // Asked with the same t as ForEach below, so a bind always has a model to draw.
    if (!program || !models.AnyAt(t))
        return;
    program->Bind();
    models.ForEach(t, draw);
    program->Unbind();
}

} // namespace tav

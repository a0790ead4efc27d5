#pragma once

#include "tests/support/EditorRows.h"

#include <string>
#include <vector>

namespace tav
{

class GameModel;
class Spotlight;

/// Expects the spotlight to ride on the drone's lamp: its parent is the vertex 4500 of the
/// drone's first mesh (known by its bind position in the imported mesh), and it sits on the
/// vertex itself.
void ExpectOnDroneLamp(const Spotlight& spotlight, const GameModel& drone, const std::string& what);

/// The rows both hangar scenes' editor lists start with: the two cameras, the focus object and
/// the main light with its shadow camera.
template <class HangarScene> std::vector<EditorRow> HangarEditorHead(HangarScene& s)
{
    return {
        {"Demo Cam", &s.GetDemoCamera(), "Camera"},
        {"Quake Cam", s.GetQuakeCamera(), "QuakeCamera"},
        {"Focus GameObject", &s.GetFocusObject(), "GameObject"},
        {"Main Light", &s.GetMainLight(), "Spotlight"},
        {"Main Light ShadowCamera(0)", s.GetMainLight().GetShadowCamera(0), "shadow camera of Main Light"},
    };
}

/// The rows both hangar scenes' editor lists end with: the flash light on the drone and the two
/// smoke plumes.
template <class HangarScene> std::vector<EditorRow> HangarEditorTail(HangarScene& s)
{
    return {
        {"posLight1", &s.GetFlashLight(), "PositionalLight on Drone"},
        {"smoke1", &s.GetSmoke1(), "SmokeParticleSystem"},
        {"smoke2", &s.GetSmoke2(), "SmokeParticleSystem"},
    };
}

/// head, then middle, then tail.
std::vector<EditorRow> JoinRows(std::vector<EditorRow> head, const std::vector<EditorRow>& middle,
                                const std::vector<EditorRow>& tail);

} // namespace tav

/*
 * Builds the importer's step mask by testing each load flag in turn; bits without a test here are
 * ignored, and zero flags give zero steps.
 */
#include "assets/ModelFlags.h"

#include <assimp/postprocess.h>

namespace tav
{

unsigned int MOLFToImporterSteps(MOLF flags)
{
    unsigned int steps = 0;
    if (flags & MOLF_triangulate)
        steps |= aiProcess_Triangulate;
    // The else keeps these exclusive: assimp rejects both normal steps together.
    if (flags & MOLF_smoothNormals)
        steps |= aiProcess_GenSmoothNormals;
    else if (flags & MOLF_faceNormals)
        steps |= aiProcess_GenNormals;
    if (flags & MOLF_flipUVs)
        steps |= aiProcess_FlipUVs;
    if (flags & MOLF_limitBoneWeights)
        steps |= aiProcess_LimitBoneWeights;
    if (flags & MOLF_calcTangentSpace)
        steps |= aiProcess_CalcTangentSpace;
    return steps;
}

} // namespace tav

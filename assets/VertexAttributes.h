#pragma once

#include <GL/glew.h>

namespace tav
{

/// Fixed vertex attribute locations shared by every program and every vertex array (models,
/// screen quads, text, particles). Each program binds these names before it is linked.
enum VertexAttribLocation : GLuint
{
    VertexAttrib_Position = 0,
    VertexAttrib_TexCoord = 1,
    VertexAttrib_Normal = 2,
    VertexAttrib_Color = 3,
    VertexAttrib_TexCoord2 = 4,
    VertexAttrib_TexCoord3 = 5,
    VertexAttrib_BoneWeights = 6,
    VertexAttrib_BoneIndices = 7,
    VertexAttrib_Tangent = 8,
    VertexAttrib_Bitangent = 9,
    VertexAttrib_Param0 = 10,
    VertexAttrib_Param1 = 11,
    VertexAttrib_Param2 = 12,
    VertexAttrib_Param3 = 13,
    VertexAttrib_Param4 = 14,
    VertexAttrib_Param5 = 15,
};

/// Number of fixed attribute locations.
constexpr GLuint VERTEX_ATTRIB_COUNT = 16;

/// The GLSL input name bound to each location, indexed by location.
extern const char* const VERTEX_ATTRIB_NAMES[VERTEX_ATTRIB_COUNT];

/// The fragment output bound to colour number 0 in every program.
extern const char* const FRAGMENT_OUTPUT_NAME;

} // namespace tav

/*
 * Formats vectors and matrices as readable text or as GLM source. Each formatter fills the one
 * shared buffer and returns a string copied from it, so results stay independent, but two threads
 * must not format at once.
 */
#include "engine/TextUtils.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

namespace tav
{

namespace
{
// Shared by the four formatters; each returns a copy.
char g_valueText[512];
} // namespace

std::string PositionToString(float x, float y, float z)
{
    // For (1, 2.5, 0) this gives "position(1.0000, 2.5000, 0.0000)".
    std::snprintf(g_valueText, sizeof(g_valueText), "%s(%.4f, %.4f, %.4f)", "position", double(x), double(y),
                  double(z));
    return g_valueText;
}

std::string RotationToString(const glm::mat4& m)
{
    // GLM stores columns one after another, so e[4] is m[1][0] and each printed line is a column.
    const float* e = glm::value_ptr(m);
    std::snprintf(g_valueText, sizeof(g_valueText),
                  "%s\n(%.4f, %.4f, %.4f, %.4f\n %.4f, %.4f, %.4f, %.4f\n %.4f, %.4f, %.4f, %.4f\n %.4f, %.4f, "
                  "%.4f, %.4f)",
                  "rotation", double(e[0]), double(e[1]), double(e[2]), double(e[3]), double(e[4]), double(e[5]),
                  double(e[6]), double(e[7]), double(e[8]), double(e[9]), double(e[10]), double(e[11]),
                  double(e[12]), double(e[13]), double(e[14]), double(e[15]));
    return g_valueText;
}

std::string Vec3ToCode(float x, float y, float z, const char* name)
{
    // The f after each %.6f is literal text: 0.5 becomes 0.500000f, a float constant in C++.
    std::snprintf(g_valueText, sizeof(g_valueText), "glm::vec3 %s(%.6ff, %.6ff, %.6ff);", name, double(x),
                  double(y), double(z));
    return g_valueText;
}

std::string Mat4ToCode(const glm::mat4& m, const char* name)
{
    const float* e = glm::value_ptr(m);
    // snprintf stops at 511 characters plus the terminator, so very large elements or a long name
    // cut the text short.
    std::snprintf(g_valueText, sizeof(g_valueText),
                  "glm::mat4 %s(%.6ff, %.6ff, %.6ff, %.6ff,\n\t%.6ff, %.6ff, %.6ff, %.6ff,\n\t%.6ff, %.6ff, %.6ff, "
                  "%.6ff,\n\t%.6ff, %.6ff, %.6ff, %.6ff);",
                  name, double(e[0]), double(e[1]), double(e[2]), double(e[3]), double(e[4]), double(e[5]),
                  double(e[6]), double(e[7]), double(e[8]), double(e[9]), double(e[10]), double(e[11]),
                  double(e[12]), double(e[13]), double(e[14]), double(e[15]));
    return g_valueText;
}

} // namespace tav

#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

namespace tav
{

/// The active inputs and uniforms a linked program reports, each with its size and type, read in
/// one place for the checks made when a program is built and for the tests.
class ProgramInterface
{
public:
    /// One active variable; an array is reported once, by its first element ("name[0]").
    struct Variable
    {
        std::string name;
        GLint size = 0;
        GLenum type = 0;
    };

    /// The active vertex inputs (none for program 0).
    static std::vector<Variable> Attributes(GLuint program);
    /// The active uniforms (none for program 0).
    static std::vector<Variable> Uniforms(GLuint program);
    /// Whether a uniform of this type is a sampler.
    static bool IsSamplerType(GLenum type);
    /// The name without an array's "[0]" (or any index) at its end.
    static std::string BaseName(const std::string& name);
};

} // namespace tav

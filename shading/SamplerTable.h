#pragma once

#include "shading/PlaceholderTextures.h"

#include <GL/glew.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tav
{

/// The samplers one shader class reads, each declared once with its uniform name, its texture
/// unit and what it reads. Declaring points the uniform at its unit, in the program (and in each
/// variant, whose construction declares the same samplers); no draw sets it again. A draw binds
/// through the table: BindForDraw gives every declared unit a texture, the draw's or the
/// placeholder of the sampler's kind, so a sampler the draw gives nothing reads what it reads in
/// every other draw, never what an earlier draw left on the unit.
class SamplerTable
{
public:
    /// What a sampler reads: a 2D or cube colour texture, raw depth, or depth it compares against.
    using Kind = PlaceholderTextures::Kind;

    /// A declared sampler, as the draws name it (index into the table; -1 for none).
    struct Slot
    {
        int index = -1;
    };

    /// A texture one draw gives a sampler (0: the placeholder of its kind).
    struct Given
    {
        Slot slot;
        GLuint texture;
    };

    /// One declaration.
    struct Sampler
    {
        std::string name;
        GLint unit = 0;
        Kind kind = Kind::Color2D;
        GLint location = -1; ///< -1 when the program does not have (or use) it
    };

    /// Finds a uniform's location in the class's program (-1 when it has none); the class's own
    /// lookup, which says whether a missing name is reported.
    using LookUp = std::function<GLint(const char*)>;

    /// Declares a sampler, looks its uniform up and points it at the unit, so the program must be
    /// bound. A unit or name already declared with another sampler is a mistake of the class: it
    /// is logged as an ERROR and the sampler is not declared (its slot binds nothing). Declaring
    /// the same sampler again answers its slot.
    Slot Declare(const char* name, GLint unit, Kind kind, const LookUp& lookUp);

    /// Binds every declared unit for a draw: the texture given for its sampler, or the
    /// placeholder of the sampler's kind. No sampler object stays bound on those units: the draw
    /// reads each texture with its own parameters.
    void BindForDraw(std::initializer_list<Given> given = {}) const;
    /// Binds one sampler's unit again within a draw (per mesh, a comparison's depth map); 0 binds
    /// the placeholder of its kind. A slot of no declaration binds nothing.
    void Bind(Slot slot, GLuint texture) const;

    const std::vector<Sampler>& GetSamplers() const { return m_samplers; }
    /// The unit of a declared sampler (-1 for a slot of no declaration).
    GLint UnitOf(Slot slot) const;
    /// The texture target a sampler of this kind reads.
    static GLenum TargetOf(Kind kind);

private:
    std::vector<Sampler> m_samplers;
};

} // namespace tav

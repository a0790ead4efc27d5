/*
 * Records each sampler of a program once and later binds textures by the recorded unit and kind. A
 * Slot is an index into m_samplers, which only grows, so slots stay valid as more samplers are
 * declared. Bind does the GL work for one slot, and BindForDraw runs it over the whole table.
 */
#include "shading/SamplerTable.h"

#include "engine/Log.h"

namespace tav
{

SamplerTable::Slot SamplerTable::Declare(const char* name, GLint unit, Kind kind, const LookUp& lookUp)
{
    for (size_t i = 0; i < m_samplers.size(); ++i)
    {
        const Sampler& sampler = m_samplers[i];
        if (sampler.name == name && sampler.unit == unit && sampler.kind == kind)
            return Slot{static_cast<int>(i)};
        // Mesa fails every draw whose samplers of two types read one unit; two names on one unit
        // would read one texture.
        if (sampler.name == name || sampler.unit == unit)
        {
            LogError("Sampler '%s' on texture unit %d clashes with sampler '%s' on unit %d; it is not bound", name,
                     static_cast<int>(unit), sampler.name.c_str(), static_cast<int>(sampler.unit));
            return Slot{};
        }
    }
    const GLint location = lookUp(name);
    // glUniform1i writes to the program in use, hence the need for it to be bound. A sampler whose
    // uniform is absent is still recorded: its unit stays reserved and gets a texture at each
    // BindForDraw.
    if (location != -1)
        glUniform1i(location, unit);
    m_samplers.push_back(Sampler{name, unit, kind, location});
    return Slot{static_cast<int>(m_samplers.size() - 1)};
}

GLenum SamplerTable::TargetOf(Kind kind)
{
    return kind == Kind::ColorCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

GLint SamplerTable::UnitOf(Slot slot) const
{
    if (slot.index < 0 || static_cast<size_t>(slot.index) >= m_samplers.size())
        return -1;
    return m_samplers[static_cast<size_t>(slot.index)].unit;
}

void SamplerTable::Bind(Slot slot, GLuint texture) const
{
    if (slot.index < 0 || static_cast<size_t>(slot.index) >= m_samplers.size())
        return;
    const Sampler& sampler = m_samplers[static_cast<size_t>(slot.index)];
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.unit));
    glBindTexture(TargetOf(sampler.kind), texture != 0 ? texture : PlaceholderTextures::Get(sampler.kind));
    glBindSampler(static_cast<GLuint>(sampler.unit), 0);
}

void SamplerTable::BindForDraw(std::initializer_list<Given> given) const
{
    for (size_t i = 0; i < m_samplers.size(); ++i)
    {
        GLuint texture = 0;
        // If a slot is given twice the last entry wins; a slot of index -1 matches no sampler and
        // is passed over.
        for (const Given& g : given)
            if (g.slot.index == static_cast<int>(i))
                texture = g.texture;
        Bind(Slot{static_cast<int>(i)}, texture);
    }
}

} // namespace tav

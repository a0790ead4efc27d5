#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tav
{

class Text;
class TextShader;

/// Texts placed in the scene (titles, credits) drawn with "text". Each entry refers to the
/// scene's Text pointer, so a text that the scene replaces or deletes is followed; a missing
/// text or one whose string is empty is skipped, and nothing is bound when none is drawn.
class TextPass
{
public:
    TextPass(std::initializer_list<const std::unique_ptr<Text>*> texts);

    void Initialize();
    /// Draws with the given projection x view (the camera's, or the mirror's).
    void Run(const glm::mat4& viewProjection);

    const std::vector<const std::unique_ptr<Text>*>& GetTexts() const { return m_texts; }
    /// How many texts Run has drawn since the pass was made (one per text per call).
    uint64_t GetDrawCount() const { return m_drawCount; }

private:
    std::vector<const std::unique_ptr<Text>*> m_texts;
    std::shared_ptr<TextShader> m_textShader;
    uint64_t m_drawCount = 0;
};

} // namespace tav

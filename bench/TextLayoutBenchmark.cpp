// Layout of a Text: trimming, code-page conversion and one quad per character, with fixed
// glyph metrics so that no font file or GL context is needed.
#include "demo/HelloCreditsScene.h"
#include "effects/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

tav::Text::GlyphSource MonospaceGlyphs()
{
    tav::Text::GlyphSource glyphs;
    glyphs.width = [](char) { return 0.55f; };
    glyphs.texCoord = [](char c)
    {
        const unsigned code = static_cast<unsigned char>(c) - 32u;
        return glm::vec2((code % 16) / 16.0f, (code / 16) / 16.0f);
    };
    glyphs.cellSize = 1.0f / 16.0f;
    return glyphs;
}

void LayoutOnce(benchmark::State& state, const std::string& source)
{
    const tav::Text::GlyphSource glyphs = MonospaceGlyphs();
    for (auto _ : state)
    {
        tav::Text text(source, nullptr);
        text.CenterHorizontally();
        text.LayoutGeometry(glyphs);
        benchmark::DoNotOptimize(text.GetPositions().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_TextLayoutCredits(benchmark::State& state)
{
    LayoutOnce(state, tav::HelloCreditsScene::CreditsText());
}
BENCHMARK(BM_TextLayoutCredits);

void BM_TextLayoutLines(benchmark::State& state)
{
    // Lines of 40 characters with an umlaut each, as many as asked.
    std::string source;
    for (int64_t i = 0; i < state.range(0); ++i)
        source += "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                  "e aus dem Hangar, Zeile " +
                  std::to_string(i) + "\n";
    LayoutOnce(state, source);
}
BENCHMARK(BM_TextLayoutLines)->Arg(1)->Arg(54)->Arg(250);

} // namespace

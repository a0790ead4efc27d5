// Ageing, rebirth and far-to-near sorting of one smoke plume, the CPU half of its per-frame
// update (the upload is GPU work and is left out).
#include "effects/SmokeParticleSystem.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_SmokeAdvance(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The scenes' plume: size 0.5 growing 2.2, start alpha 0.5, lifetimes 8 to 9 s.
    tav::SmokeParticleSystem smoke(0.5f, 2.2f, count, 0.5f, 8.0f, 9.0f);
    smoke.SetPosition(glm::vec3(-6.8f, 0.68f, 12.75f));
    smoke.InitParticles();
    const glm::vec3 camera(-8.0f, 3.4f, 8.5f);
    float time = 0.0f;
    for (auto _ : state)
    {
        // 60 frames per second: over a run every particle is reborn many times.
        time += 1.0f / 60.0f;
        smoke.Advance(time, camera);
        benchmark::DoNotOptimize(smoke.GetVertices().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// 50 is what every scene uses; the larger counts show how the sort scales.
BENCHMARK(BM_SmokeAdvance)->Arg(50)->Arg(500)->Arg(5000);

} // namespace

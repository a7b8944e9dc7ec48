// What the city's pictures cost to paint, once each, the first time a level or the menu draws:
// the facade, the shop fronts, the roofs and the street, apart and all four together. They
// must be made within 150 ms in all.
#include "scenes/CityMaterials.h"

#include <benchmark/benchmark.h>

namespace {

void paintOne(benchmark::State& state, eng::Material (*make)()) {
    const eng::Material material = make();
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::paintMaterial(material));
    }
}

eng::Material streetOfTheLevel() {
    return city_materials::street(CityLayout{});
}

void paintAllOfTheCity(benchmark::State& state) {
    const eng::Material all[] = {city_materials::facade(), city_materials::shopFront(),
                                 city_materials::roof(), streetOfTheLevel()};
    for (auto _ : state) {
        for (const eng::Material& m : all) {
            benchmark::DoNotOptimize(eng::paintMaterial(m));
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(paintOne, facade, city_materials::facade)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintOne, shopFront, city_materials::shopFront)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintOne, roof, city_materials::roof)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintOne, street, streetOfTheLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(paintAllOfTheCity)->Unit(benchmark::kMillisecond);

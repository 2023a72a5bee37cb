// Loading a scene whose objects form one parent chain N deep, at N = 8000 to 64000, listed
// parents first and children first. Reports the time per load and the fitted growth, which
// must stay linear in N (a per-link walk up the chain would make it quadratic).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

/// A content folder with the scene "Chain" of `depth` objects, each the parent of the next.
fs::path WriteChain(int64_t depth, bool childrenFirst) {
    fs::path dir = fs::temp_directory_path() / ("gw-bench-chain-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "Chain.json");
    out << "{\"objects\": [";
    for (int64_t i = 0; i < depth; ++i) {
        int64_t id = childrenFirst ? depth - 1 - i : i;
        out << (i ? ", " : "") << "{\"id\": " << id;
        if (id > 0) out << ", \"parent\": " << id - 1;
        out << "}";
    }
    out << "]}";
    return dir;
}

void LoadChain(benchmark::State& state, bool childrenFirst) {
    WorldConfig config;
    config.contentDir = WriteChain(state.range(0), childrenFirst);
    config.dataDir = config.contentDir / "data";
    for (auto _ : state) {
        World world(config);
        std::string error;
        if (!world.scenes().LoadSceneNow("Chain", &error)) state.SkipWithError(error.c_str());
    }
    state.SetComplexityN(state.range(0));
    fs::remove_all(config.contentDir);
}

void ParentsFirst(benchmark::State& state) { LoadChain(state, false); }
void ChildrenFirst(benchmark::State& state) { LoadChain(state, true); }

BENCHMARK(ParentsFirst)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ChildrenFirst)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace gw

BENCHMARK_MAIN();

// libFuzzer entry point over the scene and template loader. The input is a scene file,
// optionally followed by a line "--- template" and the file of the template "T", which the
// scene (and the template itself) may instance; the same file is also the scene "T", which
// may be named as a base. Besides "never crash, never hang, never leak,
// no undefined behaviour", it checks that a refused file leaves nothing behind and is named
// in one short line, and that an accepted one made no more objects than a load may.

#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace gw;

constexpr std::string_view kTemplateMark = "\n--- template\n";

void Require(bool condition, const char* what, const std::string& detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_scene: %s %s\n", what, detail.c_str());
    std::abort();
}

fs::path& ContentDir() {
    static fs::path dir = fs::temp_directory_path() / ("gw-fuzz-scene-" + std::to_string(::getpid()));
    return dir;
}

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetQuiet(true);  // components log about their data; keep the fuzzer's output short
    fs::create_directories(ContentDir() / "scenes");
    fs::create_directories(ContentDir() / "templates");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(ContentDir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t mark = input.find(kTemplateMark);
    WriteFile(ContentDir() / "scenes" / "Fuzz.json", input.substr(0, mark));
    for (const fs::path& second : {ContentDir() / "templates" / "T.json", ContentDir() / "scenes" / "T.json"}) {
        if (mark == std::string_view::npos) fs::remove(second);
        else WriteFile(second, input.substr(mark + kTemplateMark.size()));
    }

    WorldConfig config;
    config.contentDir = ContentDir();
    config.dataDir = ContentDir() / "data";
    World world(config);
    std::string error;
    if (world.scenes().LoadSceneNow("Fuzz", &error)) {
        Require(world.objects().size() <= 100000, "a load made more objects than its limit");
        world.Step(1.0f / 60);  // the loaded objects must also survive their first frame
        return 0;
    }
    Require(!error.empty(), "a refusal without a reason");
    Require(error.find('\n') == std::string::npos && error.size() < 1000, "the error is not one short line:", error);
    Require(world.objects().empty(), "a refused load left objects behind:", error);
    return 0;
}

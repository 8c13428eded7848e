// Loading a 1024 x 1024 PNG with its whole mip chain into an OpenGL texture
// (decode, eleven alpha-aware resamplings, conversion and upload), and the
// same picture read from its levels file (read, checks and upload). Needs a
// display (DISPLAY, for example a virtual one). Each load runs for 2 s at
// least unless --benchmark_min_time (or BENCHMARK_MIN_TIME) asks otherwise.

#include "Core_SmartPtr.h"
#include "Engine_Application.h"
#include "Engine_RenderingWindow.h"
#include "Internal_TextureOGL.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"
#include "Renderer_LevelsFile.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A folder of the run's own in the temporary folder, removed with all it
// holds: runs at the same time never read each other's picture or levels
// file. Its path is empty when no folder could be made.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
            const std::string name =
                "marrow_bench_texture_" + std::to_string(random()) + "_" + std::to_string(random());
            const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))  // false when the name is taken
                path = candidate;
        }
    }

    ~PrivateFolder()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }

    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

std::string WritePicture(const std::filesystem::path& folder)
{
    const int size = 1024;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(((x / 32 + y / 32) % 4 == 0) ? 0 : 255);
        }
    }
    const std::string path = (folder / "picture.png").string();
    stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4);
    return path;
}

void LoadMipmapped(benchmark::State& state, bool fromLevelsFile)
{
    Renderer::AdapterHolder adapter;
    Engine::RenderingWindow window(64, 64);
    if (!window.GetHandle()) {
        state.SkipWithError("no display");
        return;
    }
    Renderer::DisplaySettings settings(64, 64);
    settings.window = &window;
    Core::SmartPtr<Renderer::IRenderer> renderer = Renderer::CreateRenderer(settings);
    const PrivateFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("cannot make a folder for the picture");
        return;
    }
    const std::string path = WritePicture(folder.Path());
    const Core::String levelsName = Renderer::LevelsFileName(path.c_str());
    if (fromLevelsFile) {
        std::vector<uint8_t> file;
        Renderer::DecodedPicture picture;
        if (!Renderer::ReadWholeFile(path.c_str(), file) ||
            !Renderer::DecodeLevels(file, true, true, 1 << 14, picture, nullptr) ||
            !Renderer::WriteLevelsFile(levelsName.c_str(), file, picture)) {
            state.SkipWithError("cannot write the levels file");
            return;
        }
    }
    for (auto _ : state) {
        Core::SmartPtr<Renderer::TextureOGL> texture(MARROW_NEW Renderer::TextureOGL(path.c_str(), true));
        benchmark::DoNotOptimize(texture->GetTextureId());
    }
    state.SetItemsProcessed(state.iterations());
    renderer = nullptr;
    window.Destory();
}

void LoadMipmappedPng(benchmark::State& state)
{
    LoadMipmapped(state, false);
}

void LoadMipmappedLevelsFile(benchmark::State& state)
{
    LoadMipmapped(state, true);
}

// Whether the command line or the environment asks for a minimum time. Where
// neither does, main adds the default of 2 s as a flag: a benchmark's own
// MinTime would override the command line's.
bool MinTimeGiven(int argc, char** argv)
{
    const char* fromEnvironment = std::getenv("BENCHMARK_MIN_TIME");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return true;
    const char* const flag = "--benchmark_min_time";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    }
    return false;
}

} // namespace

BENCHMARK(LoadMipmappedPng)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMipmappedLevelsFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string defaultMinTime = "--benchmark_min_time=2";
    if (!MinTimeGiven(argc, argv))
        arguments.push_back(defaultMinTime.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}

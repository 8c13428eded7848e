// Loading a 1024 x 1024 PNG with its whole mip chain into an OpenGL texture
// (decode, eleven alpha-aware resamplings, conversion and upload), and the
// same picture read from its levels file (read, checks and upload). Needs a
// display (DISPLAY, for example a virtual one).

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
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string WritePicture()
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
    const std::string path = (std::filesystem::temp_directory_path() / "marrow_bench_texture.png").string();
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
    const std::string path = WritePicture();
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
    std::filesystem::remove(path);
    std::filesystem::remove(levelsName.c_str());
}

void LoadMipmappedPng(benchmark::State& state)
{
    LoadMipmapped(state, false);
}

void LoadMipmappedLevelsFile(benchmark::State& state)
{
    LoadMipmapped(state, true);
}

} // namespace

BENCHMARK(LoadMipmappedPng)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoadMipmappedLevelsFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}

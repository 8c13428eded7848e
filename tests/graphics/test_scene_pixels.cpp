// The scene graph and render queue drawing real pixels on the virtual
// display: a textured sprite, a text string, blending order, the
// screen-space pass and two scissored viewports.

#include "Engine_BitmapFont.h"
#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "GLTestContext.h"
#include "ProcessFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stb_image_write.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr int Width = 128;
    constexpr int Height = 96;

    std::string TempPath(const char* name)
    {
        return (TestSupport::ProcessFolder("marrow_scene") / name).string();
    }

    // A raw surface file: format, width, height, pitch, then RGBA bottom row first.
    std::string WriteRawSurface(const char* name, int w, int h, const std::vector<uint32_t>& rgbaBottomUp)
    {
        const std::string path = TempPath(name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const int32_t header[4] = {0, w, h, w * 4};
        std::fwrite(header, sizeof(header), 1, file);
        std::fwrite(rgbaBottomUp.data(), 4, rgbaBottomUp.size(), file);
        std::fclose(file);
        return path;
    }

    uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
               (static_cast<uint32_t>(a) << 24);
    }

    // 64 x 32: the left cell red, the right cell green.
    std::string WriteTwoCellSheet()
    {
        std::vector<uint32_t> pixels(64 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[static_cast<std::size_t>(y * 64 + x)] = x < 32 ? Rgba(255, 0, 0) : Rgba(0, 255, 0);
        return WriteRawSurface("sheet.raw", 64, 32, pixels);
    }

    std::string WriteSolid(const char* name, uint32_t colour)
    {
        return WriteRawSurface(name, 8, 8, std::vector<uint32_t>(64, colour));
    }

    // A font of 16-pixel cells on a 256 x 256 sheet whose only inked glyph is
    // 'A' (a full white cell); every glyph advances 16.
    std::string WriteFont()
    {
        const std::string base = TempPath("font");
        std::vector<uint32_t> sheet(256 * 256, 0);
        const int index = 'A' - 32;
        const int column = index % 10;
        const int row = index / 10;  // from the top of the picture
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = column * 16; x < column * 16 + 16; ++x)
                sheet[static_cast<std::size_t>(y * 256 + x)] = Rgba(255, 255, 255);
        stbi_write_png((base + ".png").c_str(), 256, 256, 4, sheet.data(), 256 * 4);

        std::FILE* file = std::fopen((base + ".fbf").c_str(), "wb");
        const uint32_t nameLength = 0;
        std::fwrite(&nameLength, 4, 1, file);
        const int32_t metrics[8] = {0, 0, 0, 16, 0, 0, 20, 0};
        std::fwrite(metrics, sizeof(metrics), 1, file);
        for (int i = 0; i < 96; ++i)
        {
            const uint16_t code = static_cast<uint16_t>(32 + i);
            const int32_t values[5] = {16, 16, 16, 0, 0};
            const float leftOffset = 0.0f;
            const int32_t tail[2] = {0, 0};
            std::fwrite(&code, 2, 1, file);
            std::fwrite(values, sizeof(values), 1, file);
            std::fwrite(&leftOffset, 4, 1, file);
            std::fwrite(tail, sizeof(tail), 1, file);
        }
        std::fclose(file);
        return base;
    }

    class ScenePixelsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Engine::BoundingVolume::CreateScratch();
            if (!gl.IsReady())
                GTEST_SKIP() << "no OpenGL context";
            graph = new Engine::SceneGraph(gl.renderer.Get());
            graph->AddChild(Core::SmartPtr<Engine::Node>(layer));
            // A camera that shows one unit as one pixel in the plane z = 0.
            const float distance = static_cast<float>(Height / (2.0 * std::tan(0.39269908169872414)));
            cameraHolder->SetTransformation(Math::Matrix4x4::MakeTranslation(0, 0, distance));
            cameraHolder->AddChild(Core::SmartPtr<Engine::Node>(camera));
            graph->AddChild(Core::SmartPtr<Engine::Node>(cameraHolder));
        }

        void TearDown() override
        {
            graph = nullptr;
            for (const std::string& path : files)
                std::remove(path.c_str());
        }

        Core::SmartPtr<Engine::Sprite> AddSprite(const std::string& texture, int cell, uint32_t column, float x, float z)
        {
            files.push_back(texture);
            auto sheet = Renderer::GetTexture(texture.c_str(), false);
            std::vector<Engine::SpriteFrame> frames = {{column, 0, 1.0f}};
            Core::SmartPtr<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, cell, cell, frames));
            Core::SmartPtr<Engine::Sprite> sprite(new Engine::Sprite({animation}));
            Core::SmartPtr<Engine::TransformationGroup> place(new Engine::TransformationGroup());
            place->SetTransformation(Math::Matrix4x4::MakeTranslation(x, 0, z));
            place->AddChild(Core::SmartPtr<Engine::Node>(sprite));
            layer->AddChild(Core::SmartPtr<Engine::Node>(place));
            return sprite;
        }

        // Renders the frame through the given viewports (whole window by default).
        void RenderFrame(std::vector<Core::SmartPtr<Engine::Viewport>> viewports = {})
        {
            if (viewports.empty())
                viewports.emplace_back(new Engine::Viewport(0, 0, Width, Height));
            graph->viewportCount = static_cast<int>(viewports.size());
            graph->Update(0.0f);
            for (std::size_t i = 0; i < viewports.size(); ++i)
            {
                graph->viewportIndex = static_cast<int>(i);
                graph->Render(camera, viewports[i]);
            }
        }

        std::vector<uint8_t> Pixel(int x, int y) { return gl.Pixel(x, y); }

        TestSupport::GLTestContext gl{Width, Height};
        Core::SmartPtr<Engine::SceneGraph> graph;
        Core::SmartPtr<Engine::TransformationGroup> layer{new Engine::TransformationGroup()};
        Core::SmartPtr<Engine::TransformationGroup> cameraHolder{new Engine::TransformationGroup()};
        Core::SmartPtr<Engine::Camera> camera{new Engine::Camera(45, 1, 10000)};
        std::vector<std::string> files;
    };

    MATCHER_P3(IsColour, r, g, b, "")
    {
        return std::abs(arg[0] - r) <= 8 && std::abs(arg[1] - g) <= 8 && std::abs(arg[2] - b) <= 8;
    }
}

TEST_F(ScenePixelsTest, SpriteShowsItsCellAtOnePixelPerUnit)
{
    AddSprite(WriteTwoCellSheet(), 32, 1, 0, 0);
    RenderFrame();
    EXPECT_THAT(Pixel(64, 48), IsColour(0, 255, 0));   // the right-hand (green) cell
    EXPECT_THAT(Pixel(64 + 12, 48 + 12), IsColour(0, 255, 0));
    EXPECT_THAT(Pixel(64 + 20, 48), IsColour(0, 0, 0));  // the quad is 32 wide
    EXPECT_THAT(Pixel(5, 5), IsColour(0, 0, 0));
}

TEST_F(ScenePixelsTest, BlendedSpritesAreDrawnBackToFront)
{
    auto far = AddSprite(WriteSolid("red.raw", Rgba(255, 0, 0)), 8, 0, 0, -1);
    auto nearer = AddSprite(WriteSolid("blue.raw", Rgba(0, 0, 255)), 8, 0, 0, 0);
    // Added nearer-first in the tree, the far one must still be drawn first.
    layer->children[0].Get()->SetName("far");
    const Core::SmartPtr<Engine::Node> first = layer->children[0];
    layer->children.EraseAt(0);
    layer->children.PushBack(first);
    far->SetOpacity(0.5f);
    nearer->SetOpacity(0.5f);
    far->GetAnimation(0)->cellWidth = far->GetAnimation(0)->cellHeight = 40;
    nearer->GetAnimation(0)->cellWidth = nearer->GetAnimation(0)->cellHeight = 40;
    RenderFrame();
    // Blue over (red over black): blue 128, red 64.
    EXPECT_THAT(Pixel(64, 48), IsColour(64, 0, 128));
}

TEST_F(ScenePixelsTest, ScreenSpaceSpriteCoversItsSizeInPixels)
{
    auto sprite = AddSprite(WriteSolid("white.raw", Rgba(255, 255, 255)), 32, 0, 0, 0);
    sprite->SetHudObject(true);
    cameraHolder->SetTransformation(Math::Matrix4x4::MakeTranslation(500, 500, 100));  // the camera does not matter
    RenderFrame();
    EXPECT_THAT(Pixel(64 + 14, 48 + 14), IsColour(255, 255, 255));
    EXPECT_THAT(Pixel(64 + 18, 48), IsColour(0, 0, 0));
    EXPECT_THAT(Pixel(64, 48 - 18), IsColour(0, 0, 0));
}

TEST_F(ScenePixelsTest, TwoViewportsClearAndDrawOnlyInsideThemselves)
{
    AddSprite(WriteSolid("green.raw", Rgba(0, 255, 0)), 16, 0, 0, 0);
    Core::SmartPtr<Engine::Viewport> left(new Engine::Viewport(0, 0, Width / 2, Height));
    Core::SmartPtr<Engine::Viewport> right(new Engine::Viewport(Width / 2, 0, Width / 2, Height));
    left->SetClearColor(Math::Color(0, 0, 1, 1));
    right->SetClearColor(Math::Color(1, 0, 0, 1));
    RenderFrame({left, right});
    EXPECT_THAT(Pixel(2, 2), IsColour(0, 0, 255));          // the right clear left it alone
    EXPECT_THAT(Pixel(Width - 3, 2), IsColour(255, 0, 0));
    EXPECT_THAT(Pixel(Width / 4, Height / 2), IsColour(0, 255, 0));      // each viewport's centre
    EXPECT_THAT(Pixel(3 * Width / 4, Height / 2), IsColour(0, 255, 0));
    EXPECT_THAT(Pixel(Width / 2 - 2, Height / 2), IsColour(0, 0, 255));  // the sprite stays in its half
}

TEST_F(ScenePixelsTest, ViewportBackgroundIsDrawnBehindTheScene)
{
    AddSprite(WriteSolid("green2.raw", Rgba(0, 255, 0)), 16, 0, 0, 0);
    const std::string background = WriteSolid("back.raw", Rgba(255, 255, 0));
    files.push_back(background);
    Core::SmartPtr<Engine::Viewport> viewport(new Engine::Viewport(0, 0, Width, Height));
    viewport->SetBackground(background.c_str());
    RenderFrame({viewport});
    EXPECT_THAT(Pixel(3, 3), IsColour(255, 255, 0));
    EXPECT_THAT(Pixel(64, 48), IsColour(0, 255, 0));
}

TEST_F(ScenePixelsTest, TextDrawsItsGlyphsAndClampsUnknownCharacters)
{
    const std::string font = WriteFont();
    files.push_back(font + ".png");
    files.push_back(font + ".fbf");
    Core::SmartPtr<Engine::Text> text(new Engine::Text("A", false));
    text->SetFont(Core::SmartPtr<Engine::BitmapFont>(new Engine::BitmapFont(font.c_str())));
    text->SetColor(Math::Color(1, 0, 0, 1));
    layer->AddChild(Core::SmartPtr<Engine::Node>(text));
    RenderFrame();
    // The glyph's cell sits with its lower-left corner on the origin.
    EXPECT_THAT(Pixel(64 + 8, 48 + 8), IsColour(255, 0, 0));
    EXPECT_THAT(Pixel(64 - 8, 48 + 8), IsColour(0, 0, 0));

    // A byte outside the font's 96 glyphs takes the glyph of code 32: blank,
    // advancing the pen by its advance.
    text->SetText("\xC8" "A\nA");
    RenderFrame();
    EXPECT_THAT(Pixel(64 + 8, 48 + 8), IsColour(0, 0, 0));
    EXPECT_THAT(Pixel(64 + 24, 48 + 8), IsColour(255, 0, 0));
    EXPECT_THAT(Pixel(64 + 8, 48 - 12), IsColour(255, 0, 0));  // the next line, 20 lower
    EXPECT_EQ(text->GetMesh()->positions.size(), 24u);
}

TEST_F(ScenePixelsTest, TextLayoutFollowsThePenRules)
{
    const std::string font = WriteFont();
    files.push_back(font + ".png");
    files.push_back(font + ".fbf");
    Core::SmartPtr<Engine::BitmapFont> bitmapFont(new Engine::BitmapFont(font.c_str()));
    ASSERT_TRUE(bitmapFont->IsLoaded());
    Engine::Text text("  ", false);
    text.SetFont(bitmapFont);
    float minX, minY, maxX, maxY;
    text.Layout(minX, minY, maxX, maxY);
    EXPECT_GT(minX, maxX);  // only spaces: the box keeps its initial extents
    for (const auto& v : text.GetMesh()->positions)
        EXPECT_EQ(v, Math::Vector3D());

    text.SetText("A\tA");
    text.Layout(minX, minY, maxX, maxY);
    EXPECT_EQ(text.GetMesh()->positions[12].x, 16.0f + 64.0f);  // one advance, then four spaces
    EXPECT_EQ(maxX, 96.0f);
    EXPECT_EQ(maxY, 16.0f);
}

// A string longer than any screen shows (a script's or a saved game's) is
// kept whole but laid out only up to 65536 characters: the mesh never grows
// with the string beyond that.
TEST_F(ScenePixelsTest, TextLaysOutAtMostAScreensfulOfCharacters)
{
    const std::string font = WriteFont();
    files.push_back(font + ".png");
    files.push_back(font + ".fbf");
    Engine::Text text("", false);
    text.SetFont(Core::SmartPtr<Engine::BitmapFont>(new Engine::BitmapFont(font.c_str())));
    constexpr std::size_t laidOut = 65536;
    for (const std::size_t length : {laidOut - 1, laidOut, laidOut + 1, 4 * laidOut})
    {
        SCOPED_TRACE(length);
        text.SetText(Core::String(length, 'A'));
        float minX, minY, maxX, maxY;
        text.Layout(minX, minY, maxX, maxY);
        EXPECT_EQ(text.GetMesh()->positions.size(), 6 * std::min(length, laidOut));
        EXPECT_EQ(text.GetText().size(), length);
    }
}

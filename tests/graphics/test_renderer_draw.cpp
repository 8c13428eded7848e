/*
 * Draws small shapes, textures and surface blits through a real OpenGL context and reads pixels
 * back to see where they landed. The fixture opens a context for each test and starts from a black
 * buffer and a white drawing colour, so a black pixel means untouched and a white one means drawn.
 * Arrays and state are set on the renderer first and used by the next draw call. Two tests work
 * without the fixture, as they check plain vertex counts and the lifetime of the global renderer.
 */
#include "GLTestContext.h"
#include "Internal_OGLRenderer.h"
#include "Renderer_States.h"
#include "Renderer_Surface.h"
#include "Renderer_Texture.h"
#include "TestImageFiles.h"

#include <gtest/gtest.h>

using namespace Renderer;
using Pixel = std::vector<uint8_t>;

namespace {

const Pixel Black{0, 0, 0};
const Pixel White{255, 255, 255};
const Pixel Red{255, 0, 0};
const Pixel Green{0, 255, 0};
const Pixel Blue{0, 0, 255};

// Three triangles, each covering the lower-left half of one third of the
// viewport (vertices 0-2 left, 3-5 middle, 6-8 right).
struct ThreeBands {
    float positions[27];
    ThreeBands()
    {
        for (int band = 0; band < 3; ++band) {
            // Band 1 runs from x = -1/3 to 1/3, about pixels 43 to 85 of a window 128 wide.
            // Band(1) samples x = 47, just inside its left edge.
            const float x0 = -1.0f + band * (2.0f / 3.0f);
            const float x1 = x0 + 2.0f / 3.0f;
            const float triangle[9] = {x0, -1, 0, x1, -1, 0, x0, 1, 0};
            for (int i = 0; i < 9; ++i)
                positions[band * 9 + i] = triangle[i];
        }
    }
};

class RendererDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test draws without a
        // context.
        ASSERT_TRUE(context.IsReady());
        renderer().ClearColor(Math::Color(0, 0, 0, 1));
        renderer().SetCurrentColor(Math::Color(1, 1, 1, 1));
    }

    IRenderer& renderer() { return context.Get(); }
    // A pixel near the lower-left corner of each band (128 x 96 window).
    Pixel Band(int band) { return context.Pixel(band * 43 + 4, 4); }

    TestSupport::GLTestContext context;
};

} // namespace

// The second argument counts primitives, not vertices. Separate lines need 2 each (4 give 8),
// while a strip shares its ends (4 give 5). Two triangles take 6 vertices, or 4 as a strip or fan.
// A value that is no known kind gives -1.
TEST(RendererInterface, VertexCountsPerPrimitiveKind)
{
    EXPECT_EQ(GetVertexCount(PRIMITIVE_POINTS, 4), 4);
    EXPECT_EQ(GetVertexCount(PRIMITIVE_LINES, 4), 8);
    EXPECT_EQ(GetVertexCount(PRIMITIVE_LINE_STRIP, 4), 5);
    EXPECT_EQ(GetVertexCount(PRIMITIVE_TRIANGLES, 2), 6);
    EXPECT_EQ(GetVertexCount(PRIMITIVE_TRIANGLE_STRIP, 2), 4);
    EXPECT_EQ(GetVertexCount(PRIMITIVE_TRIANGLE_FAN, 2), 4);
    EXPECT_EQ(GetVertexCount(static_cast<PrimitiveType>(3), 2), -1);
}

TEST(RendererInterface, GetRendererFollowsTheRendererItCreated)
{
    // Expects that no other renderer is alive at this point; GetRenderer does not create one on
    // demand.
    Core::SmartPtr<IRenderer> none = GetRenderer();
    EXPECT_EQ(none.Get(), nullptr);
    {
        TestSupport::GLTestContext context;
        EXPECT_EQ(GetRenderer().Get(), context.renderer.Get());
    }
    // A destroyed renderer is never handed out.
    EXPECT_EQ(GetRenderer().Get(), nullptr);
}

TEST_F(RendererDraw, ClearFillsTheBackBuffer)
{
    renderer().Clear(Math::Color(0, 1, 0, 1), 1.0f, 0);
    EXPECT_EQ(context.Pixel(0, 0), Green);
    EXPECT_EQ(context.Pixel(127, 95), Green);
    // Unlike glClearColor, which only stores a colour, this call clears the buffer at once.
    renderer().ClearColor(Math::Color(0, 0, 1, 1));
    EXPECT_EQ(context.Pixel(64, 48), Blue);
}

TEST_F(RendererDraw, DrawPrimitivesStartsAtTheFirstVertex)
{
    ThreeBands bands;
    renderer().SetVertexArray(bands.positions);
    // Starts at vertex 3 and draws 2 triangles, so vertices 3 to 8 are used and the left band
    // stays black.
    renderer().DrawPrimitives(PRIMITIVE_TRIANGLES, 3, 2);
    EXPECT_EQ(Band(0), Black);
    EXPECT_EQ(Band(1), White);
    EXPECT_EQ(Band(2), White);

    // Wipes the bands drawn above; otherwise the unknown primitive kind could not be seen to draw
    // nothing.
    renderer().ClearColor(Math::Color(0, 0, 0, 1));
    renderer().DrawPrimitives(static_cast<PrimitiveType>(3), 0, 3);
    EXPECT_EQ(Band(0), Black);
    EXPECT_EQ(Band(1), Black);
}

TEST_F(RendererDraw, DrawRangeFollowsShortIndicesUntilTheyAreCleared)
{
    ThreeBands bands;
    const uint16_t indices[9] = {6, 7, 8, 0, 1, 2, 3, 4, 5};
    renderer().SetVertexArray(bands.positions);
    renderer().SetIndexArray(indices);
    renderer().SetPrimitiveType(PRIMITIVE_TRIANGLES);
    // Positions 3 to 5 of the index array hold 0, 1 and 2, the left band. Read as plain vertex
    // numbers, the same range would fill the middle one.
    renderer().DrawRange(3, 5);
    EXPECT_EQ(Band(0), White);
    EXPECT_EQ(Band(1), Black);
    EXPECT_EQ(Band(2), Black);

    renderer().SetIndexArray(static_cast<const uint16_t*>(nullptr));
    // Without indices the range names vertices 6 to 8, the right band. Had the old indices stayed
    // in use, positions 6 to 8 would give 3, 4 and 5 and fill the middle band instead.
    renderer().DrawRange(6, 8);
    EXPECT_EQ(Band(2), White);
    EXPECT_EQ(Band(1), Black);
}

TEST_F(RendererDraw, DrawWithoutVerticesOrCountDrawsNothing)
{
    ThreeBands bands;
    renderer().SetVertexArray(nullptr);
    renderer().Draw(9);
    EXPECT_EQ(Band(0), Black);
    renderer().SetVertexArray(bands.positions);
    renderer().Draw(0);
    EXPECT_EQ(Band(0), Black);
    // Shows that the earlier calls drew nothing because of the missing array and the zero count.
    // No primitive type is set in this test, so it relies on the renderer starting with triangles.
    renderer().Draw(3);
    EXPECT_EQ(Band(0), White);
}

TEST_F(RendererDraw, TexturedQuadShowsThePictureUpright)
{
    // Top row red, green; bottom row blue, white.
    const std::string path = TestSupport::WritePng(
        "quad.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Core::SmartPtr<ITexture> texture = GetTexture(path.c_str(), false);
    ASSERT_EQ(texture->GetWidth(), 2);
    renderer().SetTexture(0, texture);
    TextureUnit0State unit;
    unit.enabled = true;
    unit.mode = 0;
    unit.filter = 0;
    unit.wrapS = unit.wrapT = 2;
    renderer().SetTextureUnit0(unit);

    TestSupport::Quad quad;
    renderer().SetVertexArray(quad.positions);
    renderer().SetTextureCoordinateArray(0, quad.coordinates);
    renderer().SetPrimitiveType(PRIMITIVE_TRIANGLE_FAN);
    renderer().Draw(4);

    // Pixel rows count from the bottom, so y = 80 of 96 lies in the upper half and must show the
    // first row of the image.
    EXPECT_EQ(context.Pixel(10, 80), Red);
    EXPECT_EQ(context.Pixel(118, 80), Green);
    EXPECT_EQ(context.Pixel(10, 10), Blue);
    EXPECT_EQ(context.Pixel(118, 10), White);

    renderer().SetTexture(0, nullptr);
    renderer().SetTextureCoordinateArray(0, nullptr);
    EXPECT_EQ(renderer().GetTexture(0).Get(), nullptr);
}

TEST_F(RendererDraw, ReadPixelsPadsRowsToFourBytes)
{
    std::vector<uint8_t> buffer;
    renderer().Clear(Math::Color(1, 0, 0, 1), 1.0f, 0);
    renderer().ReadPixels(buffer);
    // A row of 128 pixels takes 384 bytes, already a multiple of 4, so no padding is added.
    ASSERT_EQ(buffer.size(), 384u * 96u);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[1], 0);

    DisplaySettings settings = renderer().GetDisplaySettings();
    DisplaySettings odd = settings;
    odd.width = 1023;
    odd.height = 2;
    renderer().SetDisplaySettings(odd);
    std::vector<uint8_t> small(10);
    renderer().ReadPixels(small);
    // 1023 * 3 = 3069 bytes are padded to 3072 per row. The size follows the display settings, and
    // the buffer of 10 bytes is enlarged to fit.
    EXPECT_EQ(small.size(), 3072u * 2u);
    renderer().SetDisplaySettings(settings);
}

TEST_F(RendererDraw, SurfaceBlitsAreClippedAndFlipped)
{
    // One row of four pixels: red, green, blue, white.
    Core::SmartPtr<Surface> surface(MARROW_NEW Surface(4, 1, 0));
    const uint8_t colours[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(colours, colours + 16, surface->bytes.begin());

    renderer().DrawSurface(surface, 10, 10, 0, 0, 4, 1, false, false);
    renderer().DrawSurface(surface, 20, 10, 0, 0, 4, 1, true, false);
    // Starting at x = -2 cuts off red and green, so blue lands in column 0 and white in column 1.
    renderer().DrawSurface(surface, -2, 20, 0, 0, 4, 1, false, false);
    // A block reaching past the surface shows only what the surface holds.
    renderer().DrawSurface(surface, 30, 30, 2, 0, 8, 4, false, false);
    renderer().DrawSurface(surface, 500, 500, 0, 0, 4, 1, false, false);
    // Blits are held back until they are flushed, so this has to come before the pixels are read.
    static_cast<OGLRenderer&>(renderer()).FlushRasterCommands();

    EXPECT_EQ(context.Pixel(10, 10), Red);
    EXPECT_EQ(context.Pixel(13, 10), White);
    EXPECT_EQ(context.Pixel(20, 10), White);
    EXPECT_EQ(context.Pixel(23, 10), Red);
    EXPECT_EQ(context.Pixel(0, 20), Blue);
    EXPECT_EQ(context.Pixel(1, 20), White);
    EXPECT_EQ(context.Pixel(30, 30), Blue);
    EXPECT_EQ(context.Pixel(31, 30), White);
    EXPECT_EQ(context.Pixel(32, 30), Black);
    EXPECT_EQ(context.Pixel(30, 31), Black);

    DepthBufferState depth;
    renderer().GetDepthBuffer(depth);
    // Depth testing must still be on after the blits, or later drawing would ignore depth.
    EXPECT_TRUE(depth.testEnabled);
}

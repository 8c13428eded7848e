// The scene graph and render queue at work: two viewports over one scene
// with a background picture, an animated sprite from a sheet, two lines of
// bitmap text, a particle burst, a circle and lines, and one screen-space
// sprite. The sheet, the font and the other pictures are drawn by the demo
// itself when it starts.
//
//   graphics_demo [--screenshot FILE]
//
// With --screenshot the demo saves its 30th frame as a PNG file and exits.

#include "Demo_Screenshot.h"
#include "Engine_Application.h"
#include "Engine_Lines.h"
#include "Engine_ParticleSystem.h"
#include "Engine_RenderingApplication.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "PAL_FileSystem.h"

#include "stb_easy_font.h"
#include "stb_image_write.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    // Draws a handful of pictures and a bitmap font in memory, writes them to a folder, and then
    // runs a scene that loads them back as textures. CreateApplication fixes that order, since the
    // GraphicsDemo constructor already reads the files. The constructor hangs one shared layer and
    // two camera holders in the scene graph; Update then moves the animated nodes, updates the
    // graph once and renders it once per viewport. The frame counter drives the spinner, the
    // particles and the moment of the screenshot, so the motion set in Update does not depend on
    // the clock.
    constexpr int WindowWidth = 800;
    constexpr int WindowHeight = 600;
    constexpr int ScreenshotFrame = 30;
    // The scene advances by this fixed step however long a frame really took; it matches the 60
    // frames per second asked for in the constructor.
    constexpr float FrameTime = 1.0f / 60.0f;

    // ----- generated fixtures -----------------------------------------------

    // An RGBA picture, top row first, as the PNG writer takes it.
    struct Picture
    {
        // The pixels start as zeros, alpha included, so whatever a drawing function leaves
        // untouched stays fully transparent.
        Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h) * 4, 0) {}

        // Pixels outside the picture are dropped silently, so callers may draw over the edge
        // without checking.
        void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return;
            // Rows lie one after another with four bytes per pixel: in the 256-pixel-wide sheet, x
            // = 64 and y = 1 gives (256 + 64) * 4 = byte 1280.
            uint8_t* p = &pixels[static_cast<std::size_t>(y * width + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }

        bool Save(const std::string& path) const
        {
            // The last argument is the stride in bytes; the rows are packed without padding, so it
            // is exactly four times the width.
            return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
        }

        int width;
        int height;
        std::vector<uint8_t> pixels;
    };

    // Four 64 x 64 cells: a ball that squashes as it bounces, changing hue.
    Picture MakeSheet()
    {
        Picture sheet(256, 64);
        // One factor per cell, used inversely for width and height below. The list runs down and
        // back up, so the loop from the last cell to the first has no jump.
        const float squash[4] = {1.0f, 0.85f, 0.7f, 0.85f};
        const uint8_t hue[4][3] = {{255, 90, 60}, {255, 160, 40}, {240, 220, 60}, {255, 160, 40}};
        for (int cell = 0; cell < 4; ++cell)
        {
            for (int y = 0; y < 64; ++y)
            {
                for (int x = 0; x < 64; ++x)
                {
                    // The ellipse test uses half-axes of 28 / squash and 28 * squash: at 0.7 that
                    // is 40 across and 19.6 up. The centre is 31.5 because the pixels run from 0
                    // to 63. As x stays below 64, a wide ball does not run into the next cell.
                    const float dx = (static_cast<float>(x) - 31.5f) / (28.0f / squash[cell]);
                    const float dy = (static_cast<float>(y) - 31.5f) / (28.0f * squash[cell]);
                    const float d = dx * dx + dy * dy;
                    if (d > 1.0f)
                        continue;
                    // d is 0 in the middle and 1 at the rim, so the brightness falls from full to
                    // half: a red of 255 ends at 127.
                    const float shade = 1.0f - 0.5f * d;
                    sheet.Set(cell * 64 + x, y, static_cast<uint8_t>(hue[cell][0] * shade),
                              static_cast<uint8_t>(hue[cell][1] * shade), static_cast<uint8_t>(hue[cell][2] * shade));
                }
            }
        }
        return sheet;
    }

    // A vertical gradient from dusk blue to violet.
    Picture MakeBackground()
    {
        Picture picture(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture.Set(x, y, static_cast<uint8_t>(20 + y), static_cast<uint8_t>(30 + y / 2),
                            static_cast<uint8_t>(90 + y));
        return picture;
    }

    // A soft white dot whose alpha falls off toward its edge.
    Picture MakeParticle()
    {
        Picture picture(16, 16);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                const float dx = (static_cast<float>(x) - 7.5f) / 8.0f;
                const float dy = (static_cast<float>(y) - 7.5f) / 8.0f;
                // In the corners the distance is about 1.33, which would make the alpha negative.
                // The clamp keeps the conversion to a byte defined; the four middle pixels get
                // 232.
                const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                picture.Set(x, y, 255, 255, 255, static_cast<uint8_t>(255 * a));
            }
        }
        return picture;
    }

    // A diamond badge for the screen-space sprite.
    Picture MakeBadge()
    {
        Picture picture(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (std::abs(x - 16) + std::abs(y - 16) < 15)
                    picture.Set(x, y, 80, 220, 120);
        return picture;
    }

    // A bitmap font of 16-pixel cells: each glyph is rasterised at twice the
    // size of the little segment font that stb_easy_font describes.
    constexpr int Cell = 16;
    constexpr int Scale = 2;

    // Turns the rectangles that stb_easy_font reports for one character into filled pixels, with
    // cellX and cellY as the cell's top-left corner in the sheet.
    void DrawGlyph(Picture& sheet, int code, int cellX, int cellY)
    {
        char text[2] = {static_cast<char>(code), 0};
        // Shared by all calls and overwritten by the next one, so the vertices must be used up
        // before returning. At 64 bytes per quad it has room for 64 quads.
        static char buffer[4096];
        unsigned char white[4] = {255, 255, 255, 255};
        const int quads = stb_easy_font_print(0, 0, text, white, buffer, sizeof(buffer));
        for (int q = 0; q < quads; ++q)
        {
            // Four vertices of 16 bytes: x, y, z floats and a colour.
            const float* v0 = reinterpret_cast<const float*>(buffer + q * 64);
            // Vertex 2 is the corner opposite vertex 0, so these two are enough to give the whole
            // rectangle. Its offset of 32 is two vertices of 16 bytes.
            const float* v2 = reinterpret_cast<const float*>(buffer + q * 64 + 32);
            const int x0 = static_cast<int>(v0[0] * Scale), y0 = static_cast<int>(v0[1] * Scale);
            const int x1 = static_cast<int>(v2[0] * Scale), y1 = static_cast<int>(v2[1] * Scale);
            // The upper ends are excluded, so a segment one unit thick becomes exactly two pixels.
            // The shift by one leaves the first row and column of the cell blank, and the test on
            // y + 1 keeps glyphs out of the row of cells below.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (x < Cell && y + 1 < Cell)
                        sheet.Set(cellX + x + 1, cellY + y + 1, 255, 255, 255);
        }
    }

    // Writes the two halves of a font under one base path: the glyph sheet as .png and the metrics
    // as .fbf. Returns false if the sheet cannot be saved or the metrics file cannot be opened.
    bool WriteFont(const std::string& base)
    {
        // The segment font knows codes 32 to 126; 127 stays blank.
        Picture sheet(256, 256);
        // Ten glyphs to a row, in code order. Code 65 has i = 33 and so goes to column 3, row 3,
        // at pixel (48, 48). The last one, code 126, lands at (64, 144).
        for (int i = 0; i < 95; ++i)
            DrawGlyph(sheet, 32 + i, (i % 10) * Cell, (i / 10) * Cell);
        if (!sheet.Save(base + ".png"))
            return false;

        std::FILE* file = std::fopen((base + ".fbf").c_str(), "wb");
        if (file == nullptr)
            return false;
        // A length of zero is followed by no name bytes, so the metrics start right at byte 4.
        const uint32_t nameLength = 0;
        std::fwrite(&nameLength, 4, 1, file);
        // unused, baseline, unused, cell size, unused, glyph offset, line height, unused
        const int32_t metrics[8] = {0, 0, 0, Cell, 0, 0, 20, 0};
        std::fwrite(metrics, sizeof(metrics), 1, file);
        // Writes one record more than there are drawn glyphs: code 127 borrows the width of the
        // space. Writing the fields one by one keeps struct padding out of the file, so a record
        // is 2 + 20 + 4 + 8 = 34 bytes.
        for (int i = 0; i < 96; ++i)
        {
            char text[2] = {static_cast<char>(i < 95 ? 32 + i : 32), 0};
            // The glyphs are drawn at twice their size, so the width is doubled as well; the extra
            // two pixels keep neighbours apart.
            const int32_t advance = stb_easy_font_width(text) * Scale + 2;
            const uint16_t code = static_cast<uint16_t>(32 + i);
            const int32_t values[5] = {advance, advance, Cell, 0, 0};  // width, advance, height, unused
            const float leftOffset = 0.0f;
            const int32_t tail[2] = {0, 0};  // spacing, y offset
            std::fwrite(&code, 2, 1, file);
            std::fwrite(values, sizeof(values), 1, file);
            std::fwrite(&leftOffset, 4, 1, file);
            std::fwrite(tail, sizeof(tail), 1, file);
        }
        // Closing flushes what is still buffered, so a write that fails at this late point also
        // turns the result to false.
        return std::fclose(file) == 0;
    }

    // ----- the demo ---------------------------------------------------------

    Engine::ApplicationSettings DemoSettings()
    {
        Engine::ApplicationSettings settings;
        settings.width = WindowWidth;
        settings.height = WindowHeight;
        settings.refreshRate = 60;
        settings.fullScreen = false;
        settings.vsync = false;
        return settings;
    }

    // Wraps a position in a group of its own. The caller still has to add the content to the group
    // and the group to a parent.
    Core::SmartPtr<Engine::TransformationGroup> Place(float x, float y, float z = 0.0f)
    {
        Core::SmartPtr<Engine::TransformationGroup> group(new Engine::TransformationGroup());
        group->SetTransformation(Math::Matrix4x4::MakeTranslation(x, y, z));
        return group;
    }

    class GraphicsDemo : public Engine::RenderingApplication
    {
    public:
        GraphicsDemo(const std::string& fixtures, const std::string& screenshotFile)
            : RenderingApplication(DemoSettings()), screenshot(screenshotFile)
        {
            GetWindow().SetTitle("Marrowgate graphics demo");
            SetDesiredFrameRate(60.0);
            LockFrameRate(true);
            graph = new Engine::SceneGraph(GetRenderer().Get());
            // The layer joins the graph while still empty. That works because BuildScene adds its
            // nodes to this same object afterwards.
            graph->AddChild(Core::SmartPtr<Engine::Node>(layer));
            BuildScene(fixtures);
            BuildCameras();
        }

        void Update() override
        {
            // Counted before anything is drawn, so the first call works with frame 1 and the
            // screenshot shows the thirtieth drawn frame.
            ++frame;
            AnimateParticles();
            // The matrix is rebuilt from the frame number instead of being turned a little
            // further, so rounding errors do not pile up.
            spinner->SetTransformation(Math::Matrix4x4::MakeTranslation(-120, -120, 0) *
                                       Math::Matrix4x4::MakeRotationZ(static_cast<float>(frame) * 2.0f));
            // One update serves both viewports; running it inside the loop would advance the
            // animations twice per frame.
            graph->Update(FrameTime);
            graph->viewportCount = 2;
            for (int i = 0; i < 2; ++i)
            {
                // The index must be set before Render, which takes the camera and the viewport of
                // the same number.
                graph->viewportIndex = i;
                graph->Render(cameras[i], viewports[i]);
            }
            // Comes once, after both viewports, so the badge is not drawn per view and ends up
            // above the scene.
            graph->GetRenderQueue().DrawScreenObjects();
            if (!screenshot.empty() && frame == ScreenshotFrame)
            {
                const bool saved = Demo::SaveScreenshot(*GetRenderer(), WindowWidth, WindowHeight, screenshot);
                Demo::ReportScreenshot(saved, screenshot);
                Exit();
            }
        }

        // Lets go of the graph before the destructor runs. The layer, the spinner, the particles
        // and the cameras are also held by members of their own.
        void Shutdown() override { graph = nullptr; }

    private:
        void BuildScene(const std::string& fixtures)
        {
            // The names passed in begin with a slash, because the folder path has none at its end.
            // The lambda holds a reference to fixtures and must not outlive this method.
            auto texture = [&fixtures](const char* name, bool mipmaps) {
                return Renderer::GetTexture((fixtures + name).c_str(), mipmaps);
            };

            // The sprite: four frames, looping.
            std::vector<Engine::SpriteFrame> frames;
            // Walks along the four columns of row 0; at 0.12 seconds a frame, one bounce takes
            // 0.48 seconds.
            for (uint32_t i = 0; i < 4; ++i)
                frames.push_back({i, 0, 0.12f});
            Core::SmartPtr<Engine::SpriteAnimation> bounce(
                new Engine::SpriteAnimation(texture("/sheet.png", true), 64, 64, frames));
            bounce->SetName("bounce");
            Core::SmartPtr<Engine::Sprite> ball(new Engine::Sprite({bounce}));
            ball->SetPlaying(true);
            auto ballPlace = Place(0, 60);
            ballPlace->AddChild(Core::SmartPtr<Engine::Node>(ball));
            layer->AddChild(Core::SmartPtr<Engine::Node>(ballPlace));

            // Two lines of text.
            Core::SmartPtr<Engine::Text> text(new Engine::Text("Marrowgate scene graph\nTwo viewports, one queue", false));
            // The path has no extension: it is the same base that WriteFont used for its .png and
            // .fbf files.
            text->SetFont(Engine::GetBitmapFont((fixtures + "/font").c_str()));
            text->SetColor(Math::Color(1.0f, 0.95f, 0.7f, 1.0f));
            auto textPlace = Place(-170, 190);
            textPlace->AddChild(Core::SmartPtr<Engine::Node>(text));
            layer->AddChild(Core::SmartPtr<Engine::Node>(textPlace));

            // The particle burst, blended additively.
            particles = new Engine::ParticleSystem(texture("/particle.png", false), 96);
            // Source alpha and one: a particle adds its colour scaled by its alpha, so one that
            // has faded to 0 leaves the picture unchanged.
            particles->SetBlendFactors(6, 1);
            // Must cover the widest spread of the burst. AnimateParticles keeps the particles less
            // than 150 units from the centre, so 400 leaves room.
            particles->SetBoundingSize(400.0f);
            auto burstPlace = Place(110, -100);
            burstPlace->AddChild(Core::SmartPtr<Engine::Node>(particles));
            layer->AddChild(Core::SmartPtr<Engine::Node>(burstPlace));

            // A circle and a turning star of lines.
            Core::SmartPtr<Engine::Circle> circle(new Engine::Circle(70, 10));
            circle->SetColor(Math::Color(0.4f, 0.9f, 1.0f, 1.0f));
            Core::SmartPtr<Engine::Lines> star(new Engine::Lines());
            for (int i = 0; i < 6; ++i)
            {
                // Six rays 60 degrees apart; the one for i = 1 ends near (30, 52).
                const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
                star->AddLine(Math::Vector3D(0, 0, 0), Math::Vector3D(60 * std::cos(a), 60 * std::sin(a), 0));
            }
            star->SetColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
            // The circle and the star share this parent, so the single matrix set in Update moves
            // both.
            spinner->AddChild(Core::SmartPtr<Engine::Node>(circle));
            spinner->AddChild(Core::SmartPtr<Engine::Node>(star));
            layer->AddChild(Core::SmartPtr<Engine::Node>(spinner));

            // A badge fixed to the window's top-left corner.
            std::vector<Engine::SpriteFrame> still = {{0, 0, 1.0f}};
            Core::SmartPtr<Engine::SpriteAnimation> badgeAnimation(
                new Engine::SpriteAnimation(texture("/badge.png", false), 32, 32, still));
            Core::SmartPtr<Engine::Sprite> badge(new Engine::Sprite({badgeAnimation}));
            badge->SetHudObject(true);
            // Counted from the middle of the window with y upward: (-370, 270).
            auto badgePlace = Place(-WindowWidth / 2 + 30, WindowHeight / 2 - 30);
            badgePlace->AddChild(Core::SmartPtr<Engine::Node>(badge));
            layer->AddChild(Core::SmartPtr<Engine::Node>(badgePlace));

            // The left viewport shows a picture behind the scene; the right one clears.
            viewports[0] = new Engine::Viewport(0, 0, WindowWidth / 2, WindowHeight);
            viewports[0]->SetBackground((fixtures + "/background.png").c_str());
            viewports[1] = new Engine::Viewport(WindowWidth / 2, 0, WindowWidth / 2, WindowHeight);
            viewports[1]->SetClearColor(Math::Color(0.08f, 0.08f, 0.1f, 1.0f));
        }

        // One unit is one pixel at z = 0 under both cameras; the right one
        // stands farther back and off to the side.
        void BuildCameras()
        {
            // The constant is 22.5 degrees in radians, half the field of view of 45. At 600 / (2 *
            // 0.4142), about 724 units, the view is as high as the window has pixels. The second
            // camera stands at about 1159.
            const float distance = static_cast<float>(WindowHeight / (2.0 * std::tan(0.39269908169872414)));
            const Math::Vector3D positions[2] = {{0, 0, distance}, {60, 30, distance * 1.6f}};
            for (int i = 0; i < 2; ++i)
            {
                cameras[i] = new Engine::Camera(45, 1, 10000);
                auto holder = Place(positions[i].x, positions[i].y, positions[i].z);
                holder->AddChild(Core::SmartPtr<Engine::Node>(cameras[i]));
                // The holders hang directly under the graph, beside the layer, so moving the layer
                // would not carry the cameras along.
                graph->AddChild(Core::SmartPtr<Engine::Node>(holder));
            }
        }

        // Particles fly out from the centre, slow down and fade, and start
        // again every two seconds.
        void AnimateParticles()
        {
            // Runs from 0 up to 119 / 60, about 1.98 seconds, and drops back to 0 at each multiple
            // of 120 frames.
            const float t = static_cast<float>(frame % 120) * FrameTime;
            auto& list = particles->GetParticles();
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                const float angle = static_cast<float>(i) * 2.39996f;  // the golden angle
                // Spreads the speeds over 60 to 149 without random numbers, so each run looks the
                // same: the first four particles get 60, 97, 134 and 81.
                const float speed = 60.0f + static_cast<float>((i * 37) % 90);
                // The speed falls evenly and would reach zero at t = 2, where the distance equals
                // the speed value. A particle with speed 60 has gone 45 units after one second.
                const float travelled = speed * (t - 0.25f * t * t);
                Engine::Particle& p = list[i];
                p.position = Math::Vector3D(travelled * std::cos(angle), travelled * std::sin(angle), 0.0f);
                p.sizeX = p.sizeY = 1.5f - 0.5f * t;
                p.rotation = 0.0f;
                // Drives both the alpha and the green part, so a particle turns from yellowish to
                // red while it vanishes; at t = 1 fade is 0.5 and green 0.75.
                const float fade = std::fmax(0.0f, 1.0f - t / 2.0f);
                p.colour = Math::Color(1.0f, 0.5f + 0.5f * fade, 0.2f, fade);
            }
        }

        std::string screenshot;
        int frame = 0;
        Core::SmartPtr<Engine::SceneGraph> graph;
        // Created before the constructor body runs, which adds it to the graph straight away.
        Core::SmartPtr<Engine::TransformationGroup> layer{new Engine::TransformationGroup()};
        Core::SmartPtr<Engine::TransformationGroup> spinner{new Engine::TransformationGroup()};
        Core::SmartPtr<Engine::ParticleSystem> particles;
        // Paired by index with the viewports: 0 is the left half of the window, 1 the right.
        Core::SmartPtr<Engine::Camera> cameras[2];
        Core::SmartPtr<Engine::Viewport> viewports[2];
    };

    // The fixtures go into a folder beside the executable.
    std::string WriteFixtures()
    {
        const std::string folder = PAL::ToHostPath(PAL::GetExecutableDirectory()) + "/GraphicsDemo";
        std::error_code error;
        // With an error code passed in, this call reports failure without throwing. A missing
        // folder then shows up when the first picture cannot be saved.
        std::filesystem::create_directories(folder, error);
        // The chain stops at the first failure, so later files are not written. Files from an
        // earlier run are replaced.
        const bool written = MakeSheet().Save(folder + "/sheet.png") && MakeBackground().Save(folder + "/background.png") &&
                             MakeParticle().Save(folder + "/particle.png") && MakeBadge().Save(folder + "/badge.png") &&
                             WriteFont(folder + "/font");
        if (!written)
            std::fprintf(stderr, "could not write the demo's pictures into %s\n", folder.c_str());
        // The folder is returned even after a failure; the message above is the sole sign of it
        // here.
        return folder;
    }
}

Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    // Has to come before the application is created, because its constructor loads these files.
    const std::string fixtures = WriteFixtures();
    return Core::SmartPtr<Engine::Application>(new GraphicsDemo(fixtures, Demo::ScreenshotArgument(commandLine)));
}

int main(int argc, char** argv)
{
    return Demo::Run(argc, argv);
}

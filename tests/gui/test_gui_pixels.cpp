// The GUI drawn for real: the render queue's GUI pass on Mesa, read back.

#include "gui_fixture.h"
#include "skin_files.h"

#include "Engine_Application.h"
#include "Renderer_BuiltInEffects.h"


namespace
{
    class GuiPixelTest : public GuiTest::GuiFixture
    {
    protected:
        // An update of the root, then the frame drawn: black, then the GUI pass.
        void DrawFrame()
        {
            Frame();
            context->Get().Clear(Math::Color(0, 0, 0, 1), 1.0f, 0);
            hud->Draw();
        }

        Rgb Pixel(int x, int y) { return context->Pixel(x, y); }
    };

    TEST_F(GuiPixelTest, AButtonAndARadioGroupAnswerTheMouse)
    {
        // Client origin (28, 28); the button at (48, 48) to (148, 78), the
        // radio buttons at (48, 108) and (48, 128), 13 pixels wide.
        GUI::Form* form = AddForm(20, 20, 300, 200);
        AddChild<GUI::Button>(form, 20, 20, 100, 30);
        GUI::RadioButton* radios[2] = {AddChild<GUI::RadioButton>(form, 20, 80, 13, 13),
                                       AddChild<GUI::RadioButton>(form, 20, 100, 13, 13)};
        MoveMouse(360, 260);
        DrawFrame();
        DrawFrame();
        // The lower half of the button's face, clear of the cursor. The
        // button has the focus: the form's first tab stop.
        const int faceX = 130;
        const int faceY = 54;
        EXPECT_TRUE(Near(Pixel(faceX, faceY), 70, 110, 170)) << "focused " << Show(Pixel(faceX, faceY));
        EXPECT_TRUE(Near(Pixel(54, 114), 40, 150, 70)) << "the first radio is checked " << Show(Pixel(54, 114));
        EXPECT_TRUE(Near(Pixel(54, 134), 236, 238, 242)) << Show(Pixel(54, 134));

        MoveMouse(60, 72);
        DrawFrame();
        DrawFrame();
        EXPECT_TRUE(Near(Pixel(faceX, faceY), 110, 120, 140)) << "hover " << Show(Pixel(faceX, faceY));
        SetButton(0, true);
        DrawFrame();
        DrawFrame();
        EXPECT_TRUE(Near(Pixel(faceX, faceY), 50, 54, 64)) << "pressed " << Show(Pixel(faceX, faceY));
        SetButton(0, false);
        DrawFrame();

        Click(54, 134);
        MoveMouse(360, 260);
        DrawFrame();
        DrawFrame();
        EXPECT_TRUE(radios[1]->IsChecked());
        EXPECT_TRUE(Near(Pixel(54, 134), 40, 150, 70)) << Show(Pixel(54, 134));
        EXPECT_TRUE(Near(Pixel(54, 114), 236, 238, 242)) << Show(Pixel(54, 114));
        EXPECT_FALSE(radios[0]->IsChecked());
    }

    TEST_F(GuiPixelTest, TheCursorIsDrawnWithItsHotSpotOnTheMouse)
    {
        const std::string file = GuiTest::TempFolder("cursors") + "/Red.png";
        ASSERT_TRUE(GuiTest::WritePicture(file, 64, 64, {0xFF0000FFu}));
        GUI::Form* form = AddForm(20, 20, 300, 200);
        auto* target = AddChild<GUI::Control>(form, 0, 0, 290, 160);
        Core::SmartPtr<GUI::Cursor> red(new GUI::Cursor(GuiTest::EnginePath(file)));
        red->SetHotSpot(Math::Vector2D(0, 32));
        target->SetCursor(red);
        MoveMouse(100, 150);
        DrawFrame();
        DrawFrame();
        // A 64-pixel picture shown 32 by 32, its top-left corner on the mouse.
        EXPECT_TRUE(Near(Pixel(100, 149), 255, 0, 0)) << Show(Pixel(100, 149));
        EXPECT_TRUE(Near(Pixel(131, 118), 255, 0, 0)) << Show(Pixel(131, 118));
        EXPECT_FALSE(Near(Pixel(99, 140), 255, 0, 0)) << Show(Pixel(99, 140));
        EXPECT_FALSE(Near(Pixel(132, 140), 255, 0, 0)) << Show(Pixel(132, 140));
        EXPECT_FALSE(Near(Pixel(110, 151), 255, 0, 0)) << Show(Pixel(110, 151));
        EXPECT_FALSE(Near(Pixel(110, 117), 255, 0, 0)) << Show(Pixel(110, 117));

        // Near the display's corner only the part inside is drawn.
        queue->ClearScreenObjects();
        red->Draw(Math::Point2D(Width - 4, 10), 0.0f);
        ASSERT_EQ(Queued().size(), 1u);
        const Math::Vector3D* corners = red->GetContext()->GetVertices();
        EXPECT_FLOAT_EQ(corners[2].x, static_cast<float>(Width));
        EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
        context->Get().Clear(Math::Color(0, 0, 0, 1), 1.0f, 0);
        hud->Draw();
        EXPECT_TRUE(Near(Pixel(Width - 2, 5), 255, 0, 0)) << Show(Pixel(Width - 2, 5));
    }

    // A line across the window, as the GUI pass draws lines.
    class LineObject : public Engine::TextRenderContext
    {
    public:
        LineObject(int kind, float y, float width) : kind(kind)
        {
            effect = Renderer::CreateDefaultEffect();
            corners[0] = Math::Vector3D(0, y, 0);
            corners[1] = Math::Vector3D(width, y, 0);
            colour = Math::Color(1, 1, 1, 1);
            indices[0] = 0;
            indices[1] = 1;
            primitive = Renderer::PRIMITIVE_LINES;
        }
        int GetType() const override { return kind; }
        int GetIndexCount() const override { return 2; }
        int kind;
    };

    TEST_F(GuiPixelTest, LineObjectsAreDrawnStippled)
    {
        queue->AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(new LineObject(0, 100.5f, Width)));
        queue->AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(new LineObject(2, 200.5f, Width)));
        context->Get().Clear(Math::Color(0, 0, 0, 1), 1.0f, 0);
        hud->Draw();
        int plain = 0;
        int stippled = 0;
        for (int x = 10; x < 110; ++x)
        {
            plain += Pixel(x, 100)[0] > 128 ? 1 : 0;
            stippled += Pixel(x, 200)[0] > 128 ? 1 : 0;
        }
        EXPECT_EQ(plain, 100);
        EXPECT_GE(stippled, 40);
        EXPECT_LE(stippled, 60);
        EXPECT_FALSE(context->Get().IsLineStipple());
    }
}

// The program entry in core asks every program for its application; the GUI
// tests make their own windows and have none.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return Core::SmartPtr<Engine::Application>();
}

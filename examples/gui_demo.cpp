// The GUI toolkit at work: a form with a caption, two buttons and a group
// of three radio buttons over an empty level, and a second, smaller form.
// The buttons and radio buttons answer the mouse; the caption tells what
// was clicked last. "Quit" (or Escape) ends the demo.
//
//   gui_demo [--screenshot FILE]
//
// With --screenshot the demo moves the mouse onto the "Hello" button, saves
// an early frame as a PNG file and exits.

#include "Demo_Screenshot.h"
#include "Engine_Application.h"
#include "Gui_Button.h"
#include "Gui_Display.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Input_Keyboard.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <cstdio>
#include <string>

namespace
{
    // Puts two forms of controls over a level that holds nothing but a camera and a viewport. The
    // forms are built in OnGameStart, where the controls are also tied to handler methods of the
    // game; the handlers report back by changing the caption of the first form. Update counts
    // frames and, when a screenshot is wanted, places the mouse halfway to the chosen frame and
    // then saves the picture. The pointers to controls stay null until OnGameStart has run with a
    // HUD present.
    constexpr int WindowWidth = 800;
    constexpr int WindowHeight = 600;
    constexpr int ScreenshotFrame = 20;

    // One level: a camera and a viewport cleared to a dark blue.
    class EmptyLevelFactory : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 1; }

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            // Level 0 is the one level there is, in step with GetLevelsCount; for other numbers
            // the caller gets null.
            if (index != 0)
                return nullptr;
            auto* level = new Marrowgate::Level();
            level->SetName("gui");
            auto* layer = new Marrowgate::Layer(0.0f);
            layer->SetName("only");
            level->AddLayer(layer);
            auto* camera = new Marrowgate::Camera(45.0f);
            // The camera is added to the layer as a game object and also given to the viewport
            // below, so both refer to the same object.
            layer->AddGameObject(camera);
            auto* viewport = new Marrowgate::Viewport(0, 0, WindowWidth, WindowHeight);
            viewport->SetCamera(camera);
            viewport->SetClearColor(Math::Color(0.1f, 0.12f, 0.2f, 1.0f));
            level->AddViewport(viewport);
            return level;
        }

        void ResetLevelData() override {}

        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            // The index is written even when the name does not match, so a caller must go by the
            // return value.
            index = 0;
            return name == "gui";
        }
    };

    Engine::ApplicationSettings Settings()
    {
        Engine::ApplicationSettings settings;
        settings.width = WindowWidth;
        settings.height = WindowHeight;
        settings.fullScreen = false;
        return settings;
    }

    // Creates a control, places it inside its parent and returns it for further setup. T needs a
    // constructor without arguments. The pointer is handed to the parent and is not deleted here.
    template <class T>
    T* Add(GUI::Control* parent, float x, float y, float w, float h)
    {
        auto* control = new T();
        control->SetSize(w, h);
        control->SetPosition(Math::Vector2D(x, y));
        parent->AddControl(control);
        return control;
    }

    class GuiDemo : public Marrowgate::Game
    {
    public:
        explicit GuiDemo(std::string screenshotFile)
            : Game(new EmptyLevelFactory(), Settings(), 0), screenshot(std::move(screenshotFile))
        {
            SetDesiredFrameRate(60.0);
            LockFrameRate(true);
            GetWindow().SetTitle("Marrowgate GUI demo");
        }

        void OnGameStart() override
        {
            GUI::HUD* hud = GUI::HUD::GetInstance();
            // Without a HUD no form is built. No handler is registered either, so OnHello and
            // OnChoice cannot run with a null options pointer, and Update checks hello itself.
            if (hud == nullptr)
                return;
            auto* note = new GUI::Form();
            note->SetSize(220, 120);
            note->SetPosition(Math::Vector2D(520, 360));
            note->SetText("Notes");
            auto* disabled = Add<GUI::Button>(note, 20, 20, 170, 30);
            disabled->SetText("Disabled");
            disabled->SetEnabled(false);
            hud->AddForm(note);

            // Added last: in front, and the active form.
            options = new GUI::Form();
            options->SetSize(360, 260);
            options->SetPosition(Math::Vector2D(120, 160));
            options->SetText("Options");
            hello = Add<GUI::Button>(options, 24, 24, 140, 32);
            hello->SetText("Hello");
            // The handler is bound to this object, so the game must live as long as the button can
            // still be clicked.
            GUI::AddEventHandler(hello->clickHandlers, this, &GuiDemo::OnHello);
            auto* quit = Add<GUI::Button>(options, 180, 24, 140, 32);
            quit->SetText("Quit");
            GUI::AddEventHandler(quit->clickHandlers, this, &GuiDemo::OnQuit);
            for (int i = 0; i < 3; ++i)
            {
                // The three sit one below another at y = 150, 120 and 90, inside the form's height
                // of 260.
                choices[i] = Add<GUI::RadioButton>(options, 24, 150 - 30.0f * static_cast<float>(i), 13, 13);
                // All three share one handler, which tells them apart by the sender.
                GUI::AddEventHandler(choices[i]->checkedChangedHandlers, this, &GuiDemo::OnChoice);
            }
            hud->AddForm(options);
        }

        void OnUpdate(float dt) override
        {
            (void)dt;
            Input::Keyboard* keyboard = GetKeyboard().Get();
            // The keyboard may be null, so it is tested before the key is asked for.
            if (keyboard != nullptr && keyboard->IsTriggered(Input::KeyEscape))
                Exit();
        }

        void Update() override
        {
            // The base class runs its frame first, so the picture saved below already contains it.
            Game::Update();
            ++frame;
            if (screenshot.empty())
                return;
            // Frame 10 of 20: the button gets several more updates to react to the mouse before
            // the picture is taken.
            if (frame == ScreenshotFrame / 2 && hello != nullptr)
            {
                const GUI::NRectangle target = hello->GetRectangle();
                // The point lies 40 units in and 20 up from the corner, inside the button's 140 by
                // 32. Reading the rectangle at run time keeps this right if the form is moved.
                GUI::SetMousePosition(Math::Point2D(target.left + 40, target.bottom + 20));
            }
            if (frame == ScreenshotFrame)
            {
                const bool saved = Demo::SaveScreenshot(*GetRenderer(), WindowWidth, WindowHeight, screenshot);
                Demo::ReportScreenshot(saved, screenshot);
                Exit();
            }
        }

        void OnHello(GUI::Control* sender)
        {
            (void)sender;
            // Raised before the caption is made, so the first click reads "Hello number 1".
            ++hellos;
            options->SetText(("Hello number " + std::to_string(hellos)).c_str());
        }

        void OnQuit(GUI::Control* sender)
        {
            (void)sender;
            Exit();
        }

        void OnChoice(GUI::Control* sender)
        {
            for (int i = 0; i < 3; ++i)
            {
                if (sender == choices[i])
                    options->SetText(("Choice " + std::to_string(i + 1)).c_str());
            }
        }

    private:
        std::string screenshot;
        int frame = 0;
        int hellos = 0;
        // Plain pointers to controls that were handed to the HUD or to a form; this class does not
        // delete them.
        GUI::Form* options = nullptr;
        GUI::Button* hello = nullptr;
        GUI::RadioButton* choices[3] = {};
    };
}

Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    return Core::SmartPtr<Engine::Application>(new GuiDemo(Demo::ScreenshotArgument(commandLine)));
}

int main(int argc, char** argv)
{
    return Demo::Run(argc, argv);
}

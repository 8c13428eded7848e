#pragma once

// A GUI on a real window and OpenGL renderer of the virtual display: the
// render queue, the polled mouse and keyboard, a font cache and the GUI
// root. The mouse and the keyboard are driven through the records replays
// feed them with, one frame at a time.

#include "Engine_BitmapFont.h"
#include "GLTestContext.h"
#include "GuiRoot.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "PAL_Input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace GuiTest
{
    class GuiFixture : public ::testing::Test, protected TestSupport::GuiRoot
    {
    protected:
        static constexpr int Width = 400;
        static constexpr int Height = 300;
        static constexpr float FrameTime = 1.0f / 60.0f;

        // A pixel read back: red, green, blue and alpha.
        using Rgb = std::vector<uint8_t>;

        // Whether the pixel's colour is (r, g, b) but for the driver's rounding.
        static bool Near(const Rgb& pixel, int r, int g, int b, int tolerance = 4)
        {
            return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
                   std::abs(pixel[2] - b) <= tolerance;
        }

        static std::string Show(const Rgb& pixel)
        {
            return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
        }

        void SetUp() override
        {
            context = std::make_unique<TestSupport::GLTestContext>(Width, Height);
            ASSERT_TRUE(context->IsReady()) << "needs a display";
            StartGui(&context->Get(), context->window.GetHandle());
            MoveMouse(Width / 2.0f, Height / 2.0f);
        }

        void TearDown() override
        {
            StopGui();
            context.reset();
        }

        // The mouse at (x, y) in GUI coordinates (y from the bottom) from
        // the next frame on.
        void MoveMouse(float x, float y)
        {
            mouseX = static_cast<int>(x);
            mouseY = static_cast<int>(y);
        }

        // The cursor outside the window from the next frame on.
        void MoveMouseOutside() { outside = true; }

        void SetButton(int button, bool held) { buttons[button] = held; }

        // The key goes down in the next frame (and up in the one after).
        void TriggerKey(int code) { triggeredKeys.push_back(code); }

        // Feeds mouse and keyboard as a replay frame does, then updates the root.
        void Frame(float dt = FrameTime)
        {
            FeedMouse();
            FeedKeyboard();
            hud->Update(dt);
        }

        void Frames(int count, float dt = FrameTime)
        {
            for (int i = 0; i < count; ++i)
                Frame(dt);
        }

        // The mouse moved to (x, y) and resting a frame, so that what lies
        // there is hovered; then a press and a release, a frame each.
        void Click(float x, float y, int button = 0)
        {
            MoveMouse(x, y);
            Frames(2);
            SetButton(button, true);
            Frame();
            SetButton(button, false);
            Frame();
        }

        // Adds a form of the given size at (x, y) to the root.
        GUI::Form* AddForm(float x, float y, float w = 200.0f, float h = 150.0f)
        {
            auto* form = new GUI::Form();
            form->SetSize(w, h);
            form->SetPosition(Math::Vector2D(x, y));
            hud->AddForm(form);
            return form;
        }

        template <class T>
        T* AddChild(GUI::Control* parent, float x, float y, float w, float h)
        {
            T* child = nullptr;
            if constexpr (std::is_default_constructible_v<T>)
                child = new T();
            else
                child = static_cast<T*>(T::Create());
            child->SetSize(w, h);
            child->SetPosition(Math::Vector2D(x, y));
            parent->AddControl(child);
            return child;
        }

        std::vector<Core::SmartPtr<Engine::ScreenObject>> Queued() const { return queue->GetScreenObjects().Copy(); }

        bool IsQueued(const Engine::ScreenObject* object) const
        {
            for (const auto& queued : Queued())
            {
                if (queued.Get() == object)
                    return true;
            }
            return false;
        }

        std::unique_ptr<TestSupport::GLTestContext> context;

    private:
        void FeedMouse()
        {
            int rx = 0, ry = 0, rw = 0, rh = 0;
            PAL::GetClientRect(context->window.GetHandle(), rx, ry, rw, rh);
            Input::MouseChangeRecord change;
            change.cursorX = outside ? rx - 50 : rx + mouseX;
            change.cursorY = outside ? ry - 50 : ry + rh - 1 - mouseY;
            Input::KeyList list;
            Input::KeyRecordList records;
            for (int b = 0; b < Input::MouseButtonCount; ++b)
            {
                Input::PollKeyRecord(buttonRecords[b], buttons[b]);
                list.push_back(static_cast<uint8_t>(b));
                records.push_back(buttonRecords[b]);
            }
            mouse->SetChanges(change, list, records);
            outside = false;
        }

        void FeedKeyboard()
        {
            Input::KeyList keys;
            Input::KeyRecordList records;
            for (int code : triggeredKeys)
            {
                Input::KeyRecord record;
                Input::PollKeyRecord(record, true);
                keys.push_back(static_cast<uint8_t>(Input::GetVirtualKey(code)));
                records.push_back(record);
            }
            keyboard->SetChangedKeys(keys, records);
            triggeredKeys.clear();
        }

        int mouseX = 0;
        int mouseY = 0;
        bool outside = false;
        bool buttons[Input::MouseButtonCount] = {};
        Input::KeyRecord buttonRecords[Input::MouseButtonCount];
        std::vector<int> triggeredKeys;
    };

    // Writes down, in order, the events a control raises.
    class EventTrace
    {
    public:
        void Watch(GUI::Control& control)
        {
            GUI::AddEventHandler(control.clickHandlers, this, &EventTrace::Click);
            GUI::AddEventHandler(control.doubleClickHandlers, this, &EventTrace::DoubleClick);
            GUI::AddEventHandler(control.afterClickHandlers, this, &EventTrace::AfterClick);
            GUI::AddEventHandler(control.afterDoubleClickHandlers, this, &EventTrace::AfterDoubleClick);
            GUI::AddEventHandler(control.mouseEnterHandlers, this, &EventTrace::Enter);
            GUI::AddEventHandler(control.mouseHoverHandlers, this, &EventTrace::Hover);
            GUI::AddEventHandler(control.mouseLeaveHandlers, this, &EventTrace::Leave);
            GUI::AddEventHandler(control.mouseMoveHandlers, this, &EventTrace::Move);
            GUI::AddEventHandler(control.mouseUpHandlers, this, &EventTrace::Up);
            GUI::AddEventHandler(control.mouseDownHandlers, this, &EventTrace::Down);
        }

        void Click(GUI::Control*) { events.push_back("click"); }
        void DoubleClick(GUI::Control*) { events.push_back("doubleclick"); }
        void AfterClick(GUI::Control*) { events.push_back("afterclick"); }
        void AfterDoubleClick(GUI::Control*) { events.push_back("afterdoubleclick"); }
        void Enter(GUI::Control*) { events.push_back("enter"); }
        void Hover(GUI::Control*) { events.push_back("hover"); }
        void Leave(GUI::Control*) { events.push_back("leave"); }
        void Move(GUI::Control*, GUI::MouseEvent* e) { events.push_back("move" + std::to_string(e->button)); }
        void Up(GUI::Control*, GUI::MouseEvent* e) { events.push_back("up" + std::to_string(e->button)); }
        void Down(GUI::Control*, GUI::MouseEvent* e) { events.push_back("down" + std::to_string(e->button)); }

        // The events since the last call, without hover and move.
        std::vector<std::string> Take(bool withHoverAndMove = false)
        {
            std::vector<std::string> taken;
            for (const std::string& e : events)
            {
                if (withHoverAndMove || (e != "hover" && e.rfind("move", 0) != 0))
                    taken.push_back(e);
            }
            events.clear();
            return taken;
        }

        std::vector<std::string> events;
    };

    using Events = std::vector<std::string>;
}

#include "GuiRecordSeeds.h"

#include "FuzzGuiWorld.h"
#include "Gui_Button.h"
#include "Gui_Display.h"
#include "Gui_Form.h"
#include "Gui_RadioButton.h"

#include <memory>

namespace FuzzSeeds
{
    namespace
    {
        constexpr float FrameTime = 1.0f / 60.0f;

        template <class T>
        T* Add(GUI::Control* parent, float x, float y, float w, float h)
        {
            auto* control = new T();
            control->SetSize(w, h);
            control->SetPosition(Math::Vector2D(x, y));
            parent->AddControl(control);
            return control;
        }

        // The form "One" with its button "OK" (which its first frame gives
        // the focus), under the mouse.
        GUI::Form* AddFormOne(GUI::HUD& hud)
        {
            auto* form = new GUI::Form();
            form->SetSize(200.0f, 150.0f);
            form->SetPosition(Math::Vector2D(10.0f, 10.0f));
            form->SetText("One");
            Add<GUI::Button>(form, 10.0f, 10.0f, 80.0f, 24.0f)->SetText("OK");
            hud.AddForm(form);
            return form;
        }

        void FormScene(GUI::HUD& hud)
        {
            AddFormOne(hud);
            hud.Update(FrameTime);
        }

        // The form "One", after its first frame, given two radio buttons
        // (none checked) that the tab key visits from the top one down; then
        // a modal form in front, whose button takes the focus for it.
        void ModalScene(GUI::HUD& hud)
        {
            GUI::Form* one = AddFormOne(hud);
            hud.Update(FrameTime);
            Add<GUI::RadioButton>(one, 10.0f, 50.0f, 13.0f, 13.0f)->SetTabIndex(2);
            Add<GUI::RadioButton>(one, 10.0f, 70.0f, 13.0f, 13.0f)->SetTabIndex(1);
            one->SortTabStops();
            auto* modal = new GUI::Form();
            modal->SetSize(120.0f, 100.0f);
            modal->SetPosition(Math::Vector2D(180.0f, 100.0f));
            Add<GUI::Button>(modal, 5.0f, 5.0f, 60.0f, 20.0f)->SetFocusThroughParent(true);
            hud.AddForm(modal);
            modal->SetModal(true);
            hud.Update(FrameTime);
        }

        // A new root, with the mouse in the middle of the display (on the
        // form "One" of the scenes that have it), built and run by the
        // scene, then saved. The z counter is the toolkit's, not a root's,
        // and a root's record keeps it: each scene starts it from 0, as a
        // process that has run no other root does.
        void PutScene(FuzzSupport::GuiWorld& world, const PutSeed& put, const char* name, void (*scene)(GUI::HUD&))
        {
            world.hud.reset();
            world.hud = std::make_unique<GUI::HUD>();
            GUI::zOrderCounter = 0.0f;
            GUI::SetMousePosition(Math::Point2D(160.0f, 119.0f));
            scene(*world.hud);
            Core::MemoryFile record;
            world.hud->Save(record);
            put(name, record);
            world.queue->ClearScreenObjects();
        }
    }

    bool WriteGuiRecordSeeds(const PutSeed& put)
    {
        FuzzSupport::GuiWorld world;
        if (!world.hud)
            return false;
        PutScene(world, put, "empty.bin", [](GUI::HUD&) {});
        PutScene(world, put, "form.bin", FormScene);
        PutScene(world, put, "modal.bin", ModalScene);
        return true;
    }
}

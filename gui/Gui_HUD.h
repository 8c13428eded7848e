#pragma once

// The GUI root: one per game, updated each frame after the mouse and the
// keyboard and before the game's own update, drawn last, after the level. It
// owns the top-level controls (forms), knows which control the mouse hovers,
// which holds the capture, which has the focus, which top-level control is
// active and which form is modal, and drives every control once per frame.
// It owns the painter every control draws through and the cursor manager.
//
// While the mouse is inside the window the system cursor is hidden and the
// root draws its own.

#include "Core_RecordFields.h"
#include "Core_ScriptFaces.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Gui_AttachedControls.h"
#include "Gui_Control.h"
#include "Gui_Cursor.h"
#include "Gui_Graphics.h"
#include "Gui_RecordCheck.h"

#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;
class LuaScript;

namespace Core
{
class File;
}

namespace GUI
{
    class HUD
    {
        friend struct Core::RecordFields;

    public:
        using ControlList = Control::ControlList;
        using WalkedControls = Control::WalkedControls;

        // Needs the mouse and the renderer. Becomes the instance; its painter
        // becomes the current painter.
        HUD();
        virtual ~HUD();
        HUD(const HUD&) = delete;
        HUD& operator=(const HUD&) = delete;

        virtual LuaScript* GetScript() const { return nullptr; }
        // A userdata under the table "HUD", holding nothing once the root
        // is gone.
        virtual void PushToScript(lua_State* state);
        const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

        // The last root constructed (null once it is gone).
        static HUD* GetInstance();

        // A handler may destroy the root itself: the update then ends once
        // the control that ran it has finished its own.
        void Update(float dt);
        // The render queue's GUI pass: draws, then empties, what the
        // controls queued during the update.
        void Draw();
        // Forgets every control and empties the GUI pass without drawing;
        // the cursor switch stays as it is.
        void Clear();

        // The GUI record of a saved game.
        void Save(Core::File& file);
        // Reads the record into the (just cleared) root. False on a damaged
        // record: the root is then left empty and the file's read error set.
        bool Load(Core::File& file);

        // A GUI record read aside, for a reader that takes it only once
        // everything around it has been read: the root takes it whole, or
        // never, and is untouched until then.
        struct PendingRecord
        {
            LoadedRecord controls;
            Core::SmartPtr<Cursor> defaultCursor;
            Core::SmartPtr<Cursor> currentCursor;
            Graphics::Settings graphics;
            Math::Vector2D mousePosition;
            float zOrderCounter = 0.0f;
            bool showCursor = true;
            bool systemCursorShown = false;
        };
        // False on a damaged record (the file's read error is then set).
        bool ReadRecord(Core::File& file, PendingRecord& record);
        // Forgets every control, then takes the record.
        void TakeRecord(PendingRecord& record);

        // Appends a form as a top-level control, taken first out of the
        // control it lay in, and activates it; a form already among the
        // top-level controls is only activated. False (and nothing done) for
        // null, a control that is not a form, or a part another control holds.
        bool AddForm(Control* form);
        // The first top-level control of that name (exact), or null.
        Control* FindForm(const Core::String& name) const;
        // Null when the index is not one of the top-level controls.
        Control* GetForm(int32_t index) const;
        // Destroyed at the end of the current update (or of the next one
        // when asked outside an update); null is ignored.
        void QueueDestroy(Control* control);

        void ShowCursor(bool on) { showCursor = on; }
        bool IsCursorShown() const { return showCursor; }
        bool IsLoading() const { return loading; }
        // Whether the root exists and is loading a record: the controls'
        // constructors then leave their parts to the record.
        static bool IsLoadingRecord();

        Control* GetActiveControl() const { return activeControl; }
        void SetActiveControl(Control* control) { activeControl = control; }
        Control* GetFocusedControl() const { return focusedControl; }
        void SetFocusedControl(Control* control) { focusedControl = control; }
        Control* GetSelectedControl() const { return selectedControl; }
        void SetSelectedControl(Control* control) { selectedControl = control; }
        Control* GetCapturedControl() const { return capturedControl; }
        Control* GetHoveredControl() const { return hoveredControl; }
        void SetFrontControl(Control* control) { frontControl = control; }
        Control* GetModalForm() const { return modalForm; }
        // Front, active and modal control at once; the focus stays.
        void SetModalForm(Control* form);

        // For the controls.
        void AttachControl(Control* control);
        void DetachControl(Control* control);
        void DestroyTopLevelControl(Control* control);
        // A control without a parent that is put into another one: out of
        // the top-level and destroyed controls and the attached list, forgotten.
        void TakeOutTopLevelControl(Control* control);
        // Of the attached controls without a parent that are enabled and
        // visible in their hierarchy, the one with the greatest z.
        Control* GetTopmostControl() const;
        // Starts the modal form's flash when it is the active control.
        void FlashModalForm();
        // Every control pointer of the root that names control becomes null.
        void ForgetControl(Control* control);
        // A control's last breath: no list or pointer of the root names it.
        void OnControlDeleted(Control* control);

        const WalkedControls& GetControls() const { return controls; }
        const ControlList& GetDestroyedControls() const { return destroyedControls; }
        const std::vector<Control*>& GetAttachedControls() const { return attachedControls.Get(); }
        Graphics& GetGraphics() { return *graphics; }
        CursorManager* GetCursorManager() const { return cursorManager.Get(); }
        Cursor* GetDefaultCursor() const { return defaultCursor.Get(); }
        bool IsSystemCursorShown() const { return systemCursorShown; }

        // The default cursor's image and hot spot.
        static constexpr const char* DefaultCursorImage = "Arrow.png";
        static Math::Vector2D DefaultHotSpot() { return Math::Vector2D(0.0f, 32.0f); }

    private:
        friend class HUDRecordCheck;

        void UpdateSystemCursor();
        void TakeOutDestroyedControls();
        void BringFrontControlForward();
        void FindHoveredControl();
        void UpdateCapture();
        void RunDestroyQueue();
        void ResetPointers();
        void LetControlsGoOfUserData();
        bool ReadControls(Core::File& file, PendingRecord& record);
        void AppendRecord(PendingRecord& record);

        WalkedControls controls{"the root's top-level controls"};
        ControlList destroyedControls;
        AttachedControls attachedControls;
        // Held until destroyed: a queued control stays alive to the end of
        // the update.
        ControlList destroyQueue;
        std::unique_ptr<Graphics> graphics;
        Core::SmartPtr<CursorManager> cursorManager;
        Core::SmartPtr<Cursor> defaultCursor;
        Control* activeControl = nullptr;
        Control* selectedControl = nullptr;
        Control* focusedControl = nullptr;
        Control* capturedControl = nullptr;
        Control* hoveredControl = nullptr;
        Control* frontControl = nullptr;
        Control* modalForm = nullptr;
        bool showCursor = true;
        bool systemCursorShown = false;
        bool loading = false;
        LuaBinding::FaceMark faceMark;

        static HUD* instance;
    };
}

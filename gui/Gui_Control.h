#pragma once

// The base of every GUI element: a rectangle in a tree of controls with a
// text, a font, colours, an opacity, a skin name, a cursor, visibility and
// enabled state, a tab order and thirteen event lists. Once per frame the
// GUI root updates every control (parents before their children): the
// control turns the root's hover and capture and the input edges into its
// events, then draws itself through the painter at its z.
//
// Positions are GUI pixels; a child's position is relative to its parent's
// client origin. Every control keeps four absolute rectangles: its own, its
// client area, and both cut to the parent (the visible ones).

#include "Core_File.h"
#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Core_WalkedList.h"
#include "Engine_BitmapFont.h"
#include "Engine_StringRenderContext.h"
#include "Gui_Cursor.h"
#include "Gui_EventHandler.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

struct lua_State;

namespace GUI
{
    class HUD;

    // The source of every control's z: the root sets it to 0 each frame and
    // every control's update adds 1 and takes the new value.
    extern float zOrderCounter;

    class Control : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        using ControlList = std::vector<Core::SmartPtr<Control>>;
        // A control's children, tab stops and removals, and the root's
        // top-level controls: their walks call the controls' virtuals and
        // handlers, which may change any list of the tree.
        using WalkedControls = Core::WalkedList<Control>;

        enum ClipMode : int32_t
        {
            NoClipping = 0,
            ClipToParent = 1,        // the parent's visible rectangle
            ClipToParentClient = 2,  // the parent's visible client rectangle
        };

        // Engine key codes the controls read.
        static constexpr int TabKey = 7;
        static constexpr int EnterKey = 9;

        Control(const Math::Vector2D& position, const Math::Vector2D& size);
        ~Control() override;

        // The registry's factory: a control at (0, 0) of 64 by 64.
        static Core::Object* Create();

        // ---- Core::Object
        void PushToScript(lua_State* state) override;
        // Controls are not copied: null.
        Core::Object* Clone() const override { return nullptr; }
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::Control"; }
        int GetSize() const override { return static_cast<int>(sizeof(Control)); }

        // ---- the control's own virtual operations, in this order
        virtual void SetPosition(const Math::Vector2D& position);
        virtual void SetText(const Core::String& value) { text = value; }
        virtual const Core::String& GetText() const { return text; }
        virtual void SetVisible(bool on);
        // False, and nothing done, when the name is the current one or one
        // that would leave the fonts folder (IsNameInFolder).
        virtual bool SetFont(const Core::String& name);
        virtual void SetModulationColor(const Math::Color& colour) { modulationColor = colour; }
        // Clamped to 0 .. 1; then OnOpacityChanged on the control and every
        // descendant. An override may change the tree: a control taken out
        // of the subtree before the walk reaches it is not told, one put in
        // is told at the next change, and the control itself is held to the
        // walk's end.
        virtual void SetOpacity(float value);
        // OnEnabledChanged the same way.
        virtual void SetEnabled(bool on);
        virtual void RaiseClick();
        virtual void RaiseDoubleClick();
        virtual void RaiseEvent2();
        virtual void RaiseAfterClick();
        virtual void RaiseAfterDoubleClick();
        virtual void RaiseMouseEnter();
        virtual void RaiseMouseHover();
        virtual void RaiseMouseLeave();
        virtual void RaiseMouseMove(MouseEvent* event);
        virtual void RaiseMouseUp(MouseEvent* event);
        // Moves the focus, activates the top-level control and selects, then
        // calls the handlers.
        virtual void RaiseMouseDown(MouseEvent* event);
        virtual void RaiseEvent11(MouseEvent* event);
        virtual void RaiseResize();
        virtual void OnSkinChanged() {}
        virtual void OnFontChanged() {}
        virtual void OnTopLevelPress() {}
        // The class's own per-frame work, before the children are updated.
        virtual void UpdateSelf(float dt) { (void)dt; }
        // Queues the control's drawing; the base draws nothing.
        virtual void Draw(float dt) { (void)dt; }
        virtual bool IsMouseOver() const { return mouseOver; }
        // Where children are placed from the control's bottom-left corner.
        virtual Math::Vector2D GetClientOffset() const { return Math::Vector2D(0.0f, 0.0f); }
        virtual void UpdatePosition();
        virtual void UpdateZOrder() { z = zOrderCounter; }
        virtual void OnEnabledChanged() {}
        virtual void OnOpacityChanged() {}
        virtual void SetFocus();
        virtual void KillFocus();
        virtual void FocusNext();
        virtual bool SelectNextTabStop();
        virtual bool SelectTabStop(int32_t index);
        virtual void FocusCurrentTabStop();
        virtual void FocusFirstTabStop();
        // Called by the root after the update of each top-level control.
        virtual void OnUpdate(float dt) { (void)dt; }
        virtual void UpdateClientRectangle() { clientRectangle = rectangle; }
        // Whether child is a part of this control, which lays it out and
        // keeps it among its children while it lives (a form's close button).
        virtual bool HoldsAsPart(const Control* child) const
        {
            (void)child;
            return false;
        }

        // ---- the frame
        // Input, events, the control's own work, the children, drawing. The
        // control is held through it: a handler may let go of its last
        // reference.
        void Update(float dt);
        // z := 0 here and below.
        void ResetZOrder();

        // A frame's passes follow pointers from each control to what it owns
        // and to its children: in a large root, each likely a cache miss.
        // Level 0 asks for the control itself; each level after it reads what
        // the level before brought and asks for what that points to. A pass
        // over a list asks for level L of the control L steps before the one
        // it is about to reach, so that each level has come when the next
        // reads it.
        static constexpr int PrefetchLevels = 5;
        static void Prefetch(const Control* control, int level);
        // The same for a pass that reads the tree alone: the control (level
        // 0), its list of children (1), the children (2).
        static constexpr int TreePrefetchLevels = 3;
        static void PrefetchTree(const Control* control, int level);

        // ---- the tree
        // The most parents a control may have above it: the frame's passes go
        // down the tree by recursion, and a saved game's reader takes records
        // nested no deeper than Core::File::MaxObjectDepth. A control's record
        // lies inside its parent's and holds its own cursor (a form's, its
        // skin images) one level further in.
        static constexpr int32_t MaxDepth = Core::File::MaxObjectDepth - 2;

        // Appends child, taken first out of where it lay (its parent, or the
        // root's top-level controls); ignored for null, the control itself,
        // one of its ancestors, a part another control holds, or a child
        // that would put a control of its subtree below MaxDepth parents.
        void AddControl(Control* child);
        void SetTabStop(bool on);
        // By tab index, then renumbered 0, 1, 2 ...
        void SortTabStops();
        // Null for an index outside the children.
        Control* GetControl(int32_t index) const;
        Control* FindControl(const Core::String& controlName) const;
        int32_t GetControlsCount() const { return static_cast<int32_t>(children.Size()); }
        Control* GetParent() const { return parent; }
        const WalkedControls& GetChildren() const { return children; }
        const WalkedControls& GetTabStops() const { return tabStops; }
        // Moved to the end of the children at the next update.
        void SetFrontChild(Control* child) { frontChild = child; }
        bool IsAncestorOf(const Control* control) const;
        int32_t CountAncestors() const;
        // How many levels of controls lie below this one (0 without
        // children), counted no further than limit + 1.
        int32_t CountLevelsBelow(int32_t limit) const;
        Control* GetTopLevelControl();

        // ---- geometry
        Math::Vector2D GetAbsolutePosition() const;
        void UpdateRectangles();
        void ClipRectangles();
        bool ContainsMouse() const;
        NRectangle GetClipRectangle() const;
        // Stores the size, then RaiseResize.
        void SetSize(float newWidth, float newHeight);
        // (GetSize is the object's size in bytes.)
        Math::Vector2D GetControlSize() const { return Math::Vector2D(width, height); }
        float GetWidth() const { return width; }
        float GetHeight() const { return height; }
        const Math::Vector2D& GetPosition() const { return position; }
        const NRectangle& GetRectangle() const { return rectangle; }
        const NRectangle& GetClientRectangle() const { return clientRectangle; }
        const NRectangle& GetVisibleRectangle() const { return visibleRectangle; }
        const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle; }
        void SetClipMode(int32_t mode) { clipMode = mode; }

        // ---- properties
        bool IsEnabledInHierarchy() const;
        bool IsVisibleInHierarchy() const;
        float GetEffectiveOpacity() const;
        // Nothing done for a name that would leave the skins folder.
        void SetSkin(const Core::String& name);
        const Core::String& GetSkin() const { return skinName; }
        void SetName(const Core::String& value) { name = value; }
        const Core::String& GetName() const { return name; }
        const Math::Color& GetModulationColor() const { return modulationColor; }
        void SetTextModulationColor(const Math::Color& colour) { textModulationColor = colour; }
        const Math::Color& GetTextModulationColor() const { return textModulationColor; }
        float GetOpacity() const { return opacity; }
        bool IsTabStop() const { return tabStop; }
        bool IsFocused() const { return focused; }
        int32_t GetTabIndex() const { return tabIndex; }
        void SetTabIndex(int32_t index) { tabIndex = index; }
        float GetZ() const { return z; }
        void SetEnterClicks(bool on) { enterClicks = on; }
        const Core::String& GetFontName() const { return fontName; }
        const Core::SmartPtr<Engine::BitmapFont>& GetFont() const { return font; }
        void SetCursor(const Core::SmartPtr<Cursor>& value) { cursor = value; }
        const Core::SmartPtr<Engine::StringRenderContext>& GetTextContext() const { return textContext; }
        // Counted: the object lives at least as long as the control refers to
        // it, until the control is destroyed or the root, reaching the
        // control in its tree or through user data, lets go of its
        // controls; an object its owner holds uncounted stays its owner's.
        // Refused (the user data kept as it was) when it would lead back to
        // this control while the root does not reach it: nothing would let
        // go of that loop.
        void SetUserData(Core::Object* object);
        Core::Object* GetUserData() const { return userData.Get(); }
        void SetFocusThroughParent(bool on) { focusThroughParent = on; }

        // ---- input state
        int32_t GetCurrentTabStop() const { return currentTabStop; }
        // A modal form is set and is neither this control nor its parent.
        bool IsBlocked() const;

        // ---- focus, activation, selection
        // Makes the top-level control the active one (and brings it to the front).
        void Activate();
        void Select();
        void SelectActiveChild();
        void ResetTabStops();
        // At the first update: checks the first enabled radio button of an
        // unchecked group.
        void CheckDefaultRadioButton();

        // ---- destruction
        // Destroyed at the end of the root's current (or next) update.
        void Destroy();
        // Run by the root for every queued control, once the queued
        // controls, and every control the root reaches only through them,
        // have let go of their user data.
        void DestroyNow();
        // Takes the control and everything below it out of the GUI.
        void DetachFromGUI();
        void ProcessRemovals();

    protected:
        // Asks for what the control owns and a frame reads (level 0), then
        // for what those own (level 1).
        virtual void PrefetchOwned(int level) const;
        // The children (level 0) or what they own (level 1 and after: their
        // PrefetchOwned(level - 1)).
        void PrefetchChildLevel(int level) const;
        // The children (levels: 1) and what they own (2, 3) before a pass goes
        // through them.
        void PrefetchChildren(int levels) const;
        static void PrefetchSelf(const Control* control);
        static void PrefetchDerived(const Control* control);

        // The state of the last update's mouse and keys, as the handlers see it.
        void UpdateMouseState();
        void UpdateCursor();
        void HandleHover();
        void HandleMouseMove();
        void HandlePress();
        void HandleRelease();
        bool IsHovered() const;
        bool IsCaptured() const;
        bool IsCapturedByOther() const;
        // Moves the parent's focus on to its next tab stop.
        void PassFocusOn();
        // A counted reference to the control for as long as an operation of
        // it runs handlers: a handler may let go of the control's last
        // reference (clear the root, drop the user data that held it), and
        // the control must outlive the operation. None for a control nobody
        // counts (one still being built), which the release would end.
        Core::SmartPtr<Control> HoldWhileHandlersRun();
        // Calls the list's handlers with the control held.
        template <class List, class... Record>
        void RaiseHeld(List& list, Record*... record)
        {
            if (list.empty())
                return;
            const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
            RaiseEvent(list, this, record...);
        }
        // The tab stop at index when it can take the focus (enabled and
        // visible in its hierarchy); null otherwise.
        Control* EligibleTabStop(int32_t index) const;
        // The first tab stop that can take the focus; -1 when none can.
        int32_t FirstEligibleTabStop() const;
        // The frame's work with the control held by its caller's walk.
        void UpdateHeld(float dt);
        // What a clip mode cuts a child to: the parent's visible client
        // rectangle (2), visible rectangle (1) or nothing (any other mode).
        NRectangle ParentClip() const;
        // The rectangle, the client rectangle and their visible parts.
        void UpdateOwnRectangles();
        // Takes child out of this control's lists.
        void RemoveChild(Control* child);
        // Forgets child, which has left this control's lists: the plain
        // pointers to it, and its pointer to this control unless it is a part.
        void LetGoOf(Control* child);
        // Out of the parent's lists, or out of the root's when there is no parent.
        void TakeOutOfParentOrRoot();
        bool IsPartOfParent() const { return parent != nullptr && parent->HoldsAsPart(this); }
        // For a failed load: lets go of every control this one holds.
        void ReleaseHeldControls();
        // A stamp no pass over controls has used yet: a pass stamps each
        // control it takes and so needs no set of the controls taken.
        static uint64_t NextPassMark();
        friend class HUDRecordCheck;
        friend class HUD;
        friend class AttachedControls;

        // What the root's passes over its controls read every frame (the
        // z order, the update and drawing, the rectangles, the hover
        // search), kept together and ahead of the rest: a frame then
        // touches few of a control's cache lines.
        Control* parent = nullptr;
        WalkedControls children{"a control's children"};
        WalkedControls pendingRemovals{"a control's removals"};
        Core::SmartPtr<Control> frontChild;
        Math::Vector2D position;
        float width = 0.0f;
        float height = 0.0f;
        float z = 0.0f;
        int32_t clipMode = ClipToParentClient;
        NRectangle rectangle;
        NRectangle clientRectangle;
        NRectangle visibleRectangle;
        NRectangle visibleClientRectangle;
        float opacity = 1.0f;
        bool visible = true;
        bool enabled = true;
        bool focused = false;
        bool firstUpdate = true;
        bool entered = false;
        bool pressed = false;
        bool focusThroughParent = false;
        bool clickPending = false;
        bool enterClicks = true;
        bool mouseOver = false;
        bool tabStop = true;
        Math::Vector2D mousePosition;
        Math::Vector2D previousMousePosition;
        float doubleClickMinTime = 0.1f;
        float doubleClickMaxTime = 0.5f;
        float doubleClickTimer = 0.0f;
        Math::Color modulationColor{1.0f, 1.0f, 1.0f, 1.0f};
        Math::Color textModulationColor{1.0f, 1.0f, 1.0f, 1.0f};
        Core::String text;
        Core::SmartPtr<Engine::BitmapFont> font;
        Core::SmartPtr<Engine::StringRenderContext> textContext;
        // The frame's fields end here: PrefetchSelf asks for those above.

        Control* lastAddedChild = nullptr;
        Control* activeChild = nullptr;
        Core::String name;
        Core::SmartPtr<Cursor> cursor;
        int32_t tabIndex = 0;
        Core::String fontName;
        Core::String skinName;
        int32_t currentTabStop = -1;
        int32_t previousTabStop = -1;
        Core::SmartPtr<Core::Object> userData;
        WalkedControls tabStops{"a control's tab stops"};
        // The stamp of the last pass that took the control.
        uint64_t passMark = 0;
        // Where the control lies in the root's attached list (-1: nowhere).
        int32_t attachedIndex = -1;

    public:
        // The thirteen event lists, in the order their Raise operations run.
        EventHandlerList clickHandlers;
        EventHandlerList doubleClickHandlers;
        EventHandlerList event2Handlers;
        EventHandlerList afterClickHandlers;
        EventHandlerList afterDoubleClickHandlers;
        EventHandlerList mouseEnterHandlers;
        EventHandlerList mouseHoverHandlers;
        EventHandlerList mouseLeaveHandlers;
        MouseEventHandlerList mouseMoveHandlers;
        MouseEventHandlerList mouseUpHandlers;
        MouseEventHandlerList mouseDownHandlers;
        MouseEventHandlerList event11Handlers;
        EventHandlerList resizeHandlers;
    };
}

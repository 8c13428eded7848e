// The GUI root's record in a saved game: its lists, the default cursor, the
// seven control pointers, the cursor switches, the z counter, the painter's
// and the cursor manager's records and the mouse position. Object references
// follow the object stream's identity rule, so after loading every list
// refers to the same objects. The record holds the controls the root's lists
// reach, in the tree and through user data; a control the program keeps
// outside that reach, which the attached list and the plain pointers may
// name, is not part of it (written as none, or left out of the attached
// list).

#include "Gui_HUD.h"

#include "Core_File.h"
#include "Gui_Display.h"
#include "Gui_RecordCheck.h"
#include "Gui_RecordIO.h"

namespace GUI
{
    namespace
    {
        void WriteHeldPointers(RecordIO::Writer& file, const std::vector<Control*>& list)
        {
            std::vector<Control*> held;
            for (Control* control : list)
            {
                if (file.Holds(control))
                    held.push_back(control);
            }
            file.WriteValue(static_cast<uint32_t>(held.size()));
            for (Control* control : held)
                file.WriteObject(control);
        }

        void ReadPointers(Core::File& file, std::vector<Control*>& list)
        {
            uint32_t count = 0;
            if (!Core::ReadCount(file, count, 1))
                return;
            for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
            {
                Control* control = nullptr;
                Core::ReadObjectPointer(file, control);
                if (control == nullptr)
                    file.SetReadError();
                else
                    list.push_back(control);
            }
        }
    }

    void HUD::Save(Core::File& target)
    {
        RecordIO::Writer file(target, HUDRecordCheck::Reachable({controls, destroyedControls, destroyQueue}));
        RecordIO::WriteControls(file, controls);
        RecordIO::WriteControls(file, destroyedControls);
        WriteHeldPointers(file, GetAttachedControls());
        RecordIO::WriteControls(file, destroyQueue);
        file.WriteObject(defaultCursor.Get());
        for (Control* pointer : {activeControl, selectedControl, focusedControl, capturedControl, hoveredControl,
                                 frontControl, modalForm})
            file.WriteObject(RecordIO::HeldControl(file, pointer));
        RecordIO::WriteFlags(file, {showCursor, systemCursorShown});
        file.WriteValue(zOrderCounter);
        graphics->Save(file);
        cursorManager->Save(file);
        Math::WriteVector2D(file, GUI::GetMousePosition());
    }

    bool HUD::Load(Core::File& file)
    {
        PendingRecord record;
        if (!ReadRecord(file, record))
        {
            graphics->Reset();
            return false;
        }
        AppendRecord(record);
        return true;
    }

    bool HUD::ReadRecord(Core::File& file, PendingRecord& record)
    {
        loading = true;
        const bool ok = ReadControls(file, record);
        loading = false;
        if (!ok)
            file.SetReadError();
        return ok;
    }

    void HUD::TakeRecord(PendingRecord& record)
    {
        Clear();
        AppendRecord(record);
    }

    bool HUD::ReadControls(Core::File& file, PendingRecord& pending)
    {
        // Read through a reader that creates only the GUI's classes and
        // holds what it creates until the record has been checked.
        RecordIO::Reader reader(file);
        LoadedRecord& record = pending.controls;
        RecordIO::ReadControls(reader, record.controls);
        RecordIO::ReadControls(reader, record.destroyedControls);
        ReadPointers(reader, record.attachedControls);
        RecordIO::ReadControls(reader, record.destroyQueue);
        Core::ReadSmartPointer(reader, pending.defaultCursor);
        for (Control*& pointer : record.pointers)
            Core::ReadObjectPointer(reader, pointer);
        pending.showCursor = showCursor;
        pending.systemCursorShown = systemCursorShown;
        RecordIO::ReadFlags(reader, {&pending.showCursor, &pending.systemCursorShown});
        reader.ReadValue(pending.zOrderCounter);
        Graphics::ReadSettings(reader, pending.graphics);
        // The cursor manager's record: its current cursor.
        Core::ReadSmartPointer(reader, pending.currentCursor);
        Math::ReadVector2D(reader, pending.mousePosition);

        const bool ok = !reader.HasReadError() && HUDRecordCheck::Check(record, reader.GetCreated());
        HUDRecordCheck::BreakLoops(reader.GetCreated(), ok ? HUDRecordCheck::Reachable(record)
                                                           : std::unordered_set<const Control*>());
        return ok;
    }

    void HUD::AppendRecord(PendingRecord& pending)
    {
        LoadedRecord& record = pending.controls;
        for (const Core::SmartPtr<Control>& control : record.controls)
            controls.PushBack(control);
        destroyedControls.insert(destroyedControls.end(), record.destroyedControls.begin(),
                                 record.destroyedControls.end());
        for (Control* control : record.attachedControls)
            AttachControl(control);
        destroyQueue.insert(destroyQueue.end(), record.destroyQueue.begin(), record.destroyQueue.end());
        defaultCursor = pending.defaultCursor;
        Control** pointers[7] = {&activeControl,   &selectedControl, &focusedControl, &capturedControl,
                                 &hoveredControl, &frontControl,    &modalForm};
        for (int i = 0; i < 7; ++i)
            *pointers[i] = record.pointers[i];
        showCursor = pending.showCursor;
        systemCursorShown = pending.systemCursorShown;
        zOrderCounter = pending.zOrderCounter;
        graphics->TakeSettings(pending.graphics);
        cursorManager->SetCursor(pending.currentCursor);
        SetMousePosition(Math::Point2D(pending.mousePosition));
        record = LoadedRecord();
    }
}

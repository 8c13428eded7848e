// A control's record in an object stream. The handler lists, the font and
// the text context are not part of it: a loaded control has no handlers,
// fetches its font again by name and keeps the text context it was made with.

#include "Gui_Control.h"

#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_RecordIO.h"

namespace GUI
{
    void Control::Save(Core::File& file)
    {
        Math::WriteVector2D(file, position);
        WriteNRectangle(file, rectangle);
        WriteNRectangle(file, clientRectangle);
        WriteNRectangle(file, visibleRectangle);
        WriteNRectangle(file, visibleClientRectangle);
        RecordIO::WriteControls(file, children);
        RecordIO::WriteControls(file, pendingRemovals);
        file.WriteObject(RecordIO::HeldControl(file, parent));
        file.WriteObject(RecordIO::HeldControl(file, lastAddedChild));
        file.WriteObject(RecordIO::HeldControl(file, activeChild));
        Core::WriteString(file, name);
        file.WriteObject(cursor.Get());
        Math::WriteColor(file, modulationColor);
        Math::WriteColor(file, textModulationColor);
        file.WriteValue(opacity);
        RecordIO::WriteFlags(file, {visible, enabled, tabStop, focused, firstUpdate});
        file.WriteValue(tabIndex);
        Core::WriteString(file, text);
        Core::WriteString(file, fontName);
        Core::WriteString(file, skinName);
        file.WriteValue(z);
        file.WriteValue(clipMode);
        file.WriteValue(currentTabStop);
        file.WriteValue(previousTabStop);
        file.WriteObject(RecordIO::SavableUserData(userData.Get()));
        RecordIO::WriteControls(file, tabStops);
        file.WriteValue(width);
        file.WriteValue(height);
        Math::WriteVector2D(file, previousMousePosition);
        RecordIO::WriteFlags(file, {entered, pressed, focusThroughParent, clickPending});
        file.WriteValue(doubleClickMinTime);
        file.WriteValue(doubleClickMaxTime);
        file.WriteValue(doubleClickTimer);
        RecordIO::WriteFlags(file, {enterClicks, mouseOver});
        Math::WriteVector2D(file, mousePosition);
        file.WriteObject(frontChild.Get());
    }

    void Control::Load(Core::File& file)
    {
        // Controls are read only through the GUI record's reader, which checks
        // what they hold and breaks their loops. Named anywhere else in an
        // object stream, a control could hold itself and never be freed.
        if (dynamic_cast<RecordIO::Reader*>(&file) == nullptr)
        {
            file.SetReadError();
            return;
        }
        Math::ReadVector2D(file, position);
        ReadNRectangle(file, rectangle);
        ReadNRectangle(file, clientRectangle);
        ReadNRectangle(file, visibleRectangle);
        ReadNRectangle(file, visibleClientRectangle);
        RecordIO::ReadControls(file, children);
        RecordIO::ReadControls(file, pendingRemovals);
        Core::ReadObjectPointer(file, parent);
        Core::ReadObjectPointer(file, lastAddedChild);
        Core::ReadObjectPointer(file, activeChild);
        Core::ReadString(file, name);
        Core::ReadSmartPointer(file, cursor);
        Math::ReadColor(file, modulationColor);
        Math::ReadColor(file, textModulationColor);
        file.ReadValue(opacity);
        RecordIO::ReadFlags(file, {&visible, &enabled, &tabStop, &focused, &firstUpdate});
        file.ReadValue(tabIndex);
        Core::ReadString(file, text);
        Core::ReadString(file, fontName);
        Core::ReadString(file, skinName);
        file.ReadValue(z);
        file.ReadValue(clipMode);
        file.ReadValue(currentTabStop);
        file.ReadValue(previousTabStop);
        Core::ReadSmartPointer(file, userData);
        RecordIO::ReadControls(file, tabStops);
        file.ReadValue(width);
        file.ReadValue(height);
        Math::ReadVector2D(file, previousMousePosition);
        RecordIO::ReadFlags(file, {&entered, &pressed, &focusThroughParent, &clickPending});
        file.ReadValue(doubleClickMinTime);
        file.ReadValue(doubleClickMaxTime);
        file.ReadValue(doubleClickTimer);
        RecordIO::ReadFlags(file, {&enterClicks, &mouseOver});
        Math::ReadVector2D(file, mousePosition);
        Core::ReadSmartPointer(file, frontChild);
        // Names from the file, which SetFont and SetSkin would not take, may
        // lead out of their folders: such a record was not written here.
        if (!IsNameInFolder(fontName) || !IsNameInFolder(skinName))
            file.SetReadError();
        if (!file.HasReadError())
            font = Engine::GetBitmapFont(GetFontPath(fontName));
    }
}

/*
 * Moves lists of controls, paths and flags to and from stream bytes, and supplies the two streams
 * a GUI record passes through. Writer forwards bytes to its target and follows how deep the
 * objects nest; Reader draws bytes from its source and rebuilds the objects by id, under the same
 * depth limit. The reading functions return no status: a failure stays behind as a read error on
 * the stream, which the caller has to look at afterwards.
 */
#include "Gui_RecordIO.h"

#include "Core_ClassRegistrar.h"
#include "Gui_Control.h"
#include "Gui_Folders.h"

#include <cstring>

namespace GUI
{
    namespace RecordIO
    {
        void WriteControls(Core::File& file, const ControlList& list)
        {
            file.WriteValue(static_cast<uint32_t>(list.size()));
            for (const Core::SmartPtr<Control>& control : list)
                file.WriteObject(control.Get());
        }

        void WriteControls(Core::File& file, const WalkedControls& list)
        {
            WriteControls(file, list.Copy());
        }

        void ReadControls(Core::File& file, WalkedControls& list)
        {
            // Entries read before an error are still appended, so the file's read error, not the
            // length of the list, tells whether the read succeeded.
            ControlList read;
            ReadControls(file, read);
            for (Core::SmartPtr<Control>& control : read)
                list.PushBack(std::move(control));
        }

        void ReadControls(Core::File& file, ControlList& list)
        {
            uint32_t count = 0;
            // Each reference takes at least its presence byte.
            if (!Core::ReadCount(file, count, 1))
                return;
            // An error ends the loop at once: with a count of 5 and a bad third entry, the list
            // gains two controls.
            for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
            {
                Core::SmartPtr<Control> control;
                Core::ReadSmartPointer(file, control);
                // The lists never hold a gap.
                if (control.Get() == nullptr)
                    file.SetReadError();
                // Reader::ReadObject returns an object even when its Load met an error, so a
                // pointer that is not null does not yet make the entry good.
                if (!file.HasReadError())
                    list.push_back(control);
            }
        }

        void WritePath(Core::File& file, const Core::String& path) { Core::WriteString(file, ToRecordedPath(path)); }

        void ReadPath(Core::File& file, Core::String& path)
        {
            // Starts as the current path in its stored form, so that when ReadString leaves it
            // alone the conversion back works on the old path.
            Core::String recorded = ToRecordedPath(path);
            Core::ReadString(file, recorded);
            path = FromRecordedPath(recorded);
        }

        void WriteFlags(Core::File& file, std::initializer_list<bool> flags)
        {
            for (bool flag : flags)
                file.WriteValue(static_cast<uint8_t>(flag ? 1 : 0));
        }

        void ReadFlags(Core::File& file, std::initializer_list<bool*> flags)
        {
            for (bool* flag : flags)
            {
                // A flag whose byte cannot be read keeps the value the caller gave it. Any byte
                // other than 0 reads as true.
                uint8_t value = 0;
                if (file.ReadValue(value))
                    *flag = value != 0;
            }
        }

        bool IsRecordClass(const char* className)
        {
            // This list rules both directions, SavableUserData when writing and Reader::ReadObject
            // when reading. A class added here must also be known to the registrar, or its records
            // end in a read error.
            static const char* const names[] = {"GUI::Control", "GUI::Form",     "GUI::Button",
                                                "GUI::RadioButton", "GUI::GuiImage", "GUI::Cursor"};
            if (className == nullptr)
                return false;
            for (const char* name : names)
            {
                if (std::strcmp(name, className) == 0)
                    return true;
            }
            return false;
        }

        Core::Object* SavableUserData(Core::Object* object)
        {
            return object != nullptr && IsRecordClass(object->GetClassName()) ? object : nullptr;
        }

        bool Writer::Write(const void* data, std::size_t size)
        {
            // Nothing after the mark is read.
            return !tooDeep && target.Write(data, size);
        }

        void Writer::WriteObject(Core::Object* object)
        {
            if (tooDeep)
                return;
            // Only the first naming of an object counts against the depth. A repeat is let through
            // at any depth, as the reader finds it by id without loading anything.
            const bool first = object != nullptr && written.insert(object).second;
            if (first && depth >= MaxObjectDepth)
            {
                // The mark has to go out before tooDeep is set, because Write drops everything
                // afterwards. The base version is called to get past this override's own depth
                // check.
                Core::File::WriteObject(&tooDeepMark);
                tooDeep = true;
                // No load takes the record: a saved game holding it is not
                // written, and the file at its name stays as it was.
                target.RefuseWrite();
                return;
            }
            // Saving an object may come back here for the objects it names, so depth counts the
            // records still open. The outermost is written at depth 0, which lets MaxObjectDepth
            // records nest, the same count ReadObject allows.
            ++depth;
            Core::File::WriteObject(object);
            --depth;
        }

        bool Writer::Read(void* data, std::size_t size)
        {
            (void)data;
            (void)size;
            return false;
        }

        Control* HeldControl(Core::File& file, Control* control)
        {
            // Any other kind of stream has no set of held controls to ask, so the pointer passes
            // unchanged.
            const auto* writer = dynamic_cast<const Writer*>(&file);
            return writer == nullptr || writer->Holds(control) ? control : nullptr;
        }

        bool Reader::Write(const void* data, std::size_t size)
        {
            (void)data;
            (void)size;
            return false;
        }

        bool Reader::Read(void* data, std::size_t size)
        {
            if (source.Read(data, size))
                return true;
            SetReadError();
            return false;
        }

        // Reads a presence byte, a class name and an id, then the object's own data if the id is
        // new. Null can mean a stored null as well as a failure; HasReadError tells them apart.
        Core::Object* Reader::ReadObject()
        {
            if (HasReadError())
                return nullptr;
            uint8_t present = 0;
            if (!ReadValue(present) || present == 0)
                return nullptr;
            Core::String className;
            Core::ReadString(*this, className);
            uint32_t id = 0;
            if (!ReadValue(id) || HasReadError())
                return nullptr;
            // The object found may still be in the middle of its own Load, when references lead
            // back to it.
            auto found = objects.find(id);
            if (found != objects.end())
                return found->second;
            // Tested after the lookup, so that a reference back is accepted at any depth, and
            // before the registrar is asked to create anything.
            if (depth >= MaxObjectDepth || !IsRecordClass(className.c_str()))
            {
                SetReadError();
                return nullptr;
            }
            Core::Object* object = Core::ClassRegistrar::CreateObject(className.c_str());
            if (object == nullptr)
            {
                SetReadError();
                return nullptr;
            }
            // Held from the start: the object's own load may meet it again.
            created.emplace_back(object);
            // Must precede Load: data naming this id again would otherwise create a second object.
            // The map holds plain pointers, which the references in created keep valid.
            objects.emplace(id, object);
            ++depth;
            object->Load(*this);
            --depth;
            return object;
        }
    }
}

#pragma once

// Pieces of the GUI's records: lists of controls, flag bytes, and the writer
// and reader through which the GUI record of a saved game goes. The writer
// knows which controls the record holds; the reader creates only the GUI's
// own classes, whatever class names the bytes carry, and holds every object
// it creates until the record has been checked.

#include "Core_File.h"
#include "Core_WalkedList.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace GUI
{
    class Control;

    namespace RecordIO
    {
        using ControlList = std::vector<Core::SmartPtr<Control>>;
        using WalkedControls = Core::WalkedList<Control>;

        // A uint32 count, then one object reference each.
        void WriteControls(Core::File& file, const ControlList& list);
        // The same from a held copy of the list: a control's Save is a
        // virtual a game may override, and the count must stay true.
        void WriteControls(Core::File& file, const WalkedControls& list);
        // Appends what it reads; a count the bytes left cannot hold, or an
        // entry that is none or no control, sets the file's read error.
        void ReadControls(Core::File& file, ControlList& list);
        // The same, read aside and then appended.
        void ReadControls(Core::File& file, WalkedControls& list);

        // A resource's path, kept relative to the resources folder when it
        // lies below it (ToRecordedPath); a stored empty string keeps the
        // path as it was, as ReadString does.
        void WritePath(Core::File& file, const Core::String& path);
        void ReadPath(Core::File& file, Core::String& path);
        // One byte each.
        void WriteFlags(Core::File& file, std::initializer_list<bool> flags);
        void ReadFlags(Core::File& file, std::initializer_list<bool*> flags);

        // The classes a GUI record may hold: the controls, skin images and cursors.
        bool IsRecordClass(const char* className);
        // The user data a control's record keeps: objects of the GUI's own
        // classes; anything else is written as none.
        Core::Object* SavableUserData(Core::Object* object);

        // A stream that writes into another stream with its own object table,
        // for a record that holds the given controls. The program may hold
        // controls of its own outside the GUI root (a form it never added, a
        // control taken off its form) that plain pointers of the root and of
        // the controls still name; the record cannot hold them, so those
        // pointers are written as none (HeldControl).
        //
        // Each object's record lies inside the one that names it first, and
        // a chain of user data may run through any number of controls. An
        // object first named deeper than a reader takes records
        // (MaxObjectDepth) is not written: a record that no reader takes
        // stands in its place, so the record is refused when it is read,
        // and writing it never recurses deeper than reading it would.
        class Writer : public Core::File
        {
        public:
            Writer(Core::File& target, std::unordered_set<const Control*> held)
                : target(target), held(std::move(held))
            {
            }

            bool Write(const void* data, std::size_t size) override;
            bool Read(void* data, std::size_t size) override;
            uint64_t GetRemaining() override { return 0; }
            void WriteObject(Core::Object* object) override;

            bool Holds(const Control* control) const { return held.count(control) != 0; }

        private:
            Core::File& target;
            std::unordered_set<const Control*> held;
            std::unordered_set<const Core::Object*> written;
            // Written in the place of the first object that lies too deep.
            Core::Object tooDeepMark;
            int depth = 0;
            bool tooDeep = false;
        };

        // What a plain pointer to control is written as: the control, unless
        // file is a Writer whose record does not hold it (then none).
        Control* HeldControl(Core::File& file, Control* control);

        // A stream over another stream's bytes with its own object table.
        class Reader : public Core::File
        {
        public:
            explicit Reader(Core::File& source) : source(source) {}

            bool Write(const void* data, std::size_t size) override;
            // A short read sets this reader's read error (and the source's).
            bool Read(void* data, std::size_t size) override;
            uint64_t GetRemaining() override { return source.GetRemaining(); }
            // Only IsRecordClass classes are created; any other name is a
            // read error. Back-references resolve to objects of this read.
            Core::Object* ReadObject() override;

            // Every object this reader created, held.
            const std::vector<Core::SmartPtr<Core::Object>>& GetCreated() const { return created; }

        private:
            Core::File& source;
            std::unordered_map<uint32_t, Core::Object*> objects;
            std::vector<Core::SmartPtr<Core::Object>> created;
            int depth = 0;
        };
    }
}

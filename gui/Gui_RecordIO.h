#pragma once

// Pieces of the GUI's records: lists of controls, flag bytes, and the reader
// through which the GUI record of a saved game is read. That reader creates
// only the GUI's own classes, whatever class names the bytes carry, and
// holds every object it creates until the record has been checked.

#include "Core_File.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace GUI
{
    class Control;

    namespace RecordIO
    {
        using ControlList = std::vector<Core::SmartPtr<Control>>;

        // A uint32 count, then one object reference each.
        void WriteControls(Core::File& file, const ControlList& list);
        // Appends what it reads; a count the bytes left cannot hold, or an
        // entry that is none or no control, sets the file's read error.
        void ReadControls(Core::File& file, ControlList& list);

        // One byte each.
        void WriteFlags(Core::File& file, std::initializer_list<bool> flags);
        void ReadFlags(Core::File& file, std::initializer_list<bool*> flags);

        // The classes a GUI record may hold: the controls, skin images and cursors.
        bool IsRecordClass(const char* className);
        // The user data a control's record keeps: objects of the GUI's own
        // classes; anything else is written as none.
        Core::Object* SavableUserData(Core::Object* object);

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

#pragma once

// Small helpers shared by the records of the game objects.

#include "Core_File.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Marrowgate_ManagedShape.h"

#include <cstdint>
#include <vector>

namespace Marrowgate
{
    class Layer;

    namespace RecordIO
    {
        inline bool WriteFlag(Core::File& file, bool flag)
        {
            return file.WriteValue(static_cast<uint8_t>(flag ? 1 : 0));
        }

        using Core::ReadCount;

        // Whether a file or folder name read from a stream may be joined to
        // a resource folder: not empty, no separator of either kind, neither
        // "." nor "..", so that the path cannot leave that folder.
        bool IsPlainFileName(const Core::String& name);

        // The layer as an object of the stream, and back.
        Core::Object* AsObject(Layer* layer);
        Layer* ReadLayer(Core::File& file);

        // How a load's start of the holder's script comes by a managed
        // object again: it makes it anew (the class or the start made it),
        // it finds it (the start found it), or nothing says (a holder whose
        // start ran elsewhere).
        enum class HeldAgain
        {
            Unknown,
            MadeAnew,
            Found,
        };

        // How the load comes by a held object and what it reads into.
        struct HeldBy
        {
            HeldAgain again = HeldAgain::Unknown;
            // The start made or found it: the load reads its record into an
            // object whose start (its own, or its source's) has run.
            bool fromTheStart = false;
        };

        // Writes the record of an object another one holds (a managed
        // object) inside the holder's own record. The load reads it into the
        // object the holder's script makes or finds again, not into this
        // one: the mount links of a game object written so would be made
        // with that other object, or lost, and the write is refused.
        // A held object a load makes anew that a layer holds as well is
        // refused: the layer's record brings it back too. A found one is
        // taken only when it is a game object a layer of the level saves,
        // or a viewport of the level, which the load's start finds in the
        // level it reads; anything else is refused: a body, an engine or an
        // object outside the level is not there for the start to find while
        // the file is read (the record would be read into another object or
        // none), and a layer's or an emitter's record read a second time
        // into the one found takes what it holds twice. A held object from
        // the holder's start that is a holder itself, whose own start added
        // managed objects, is refused too: the load's read of its record
        // runs that start again on an object that holds them already.
        void WriteHeldRecord(Core::File& file, Core::Object& object, HeldBy by);

        // A holder whose record names a script its load starts, while that
        // script no longer runs here (a run of it failed since), writes no
        // managed records: it is refused while it holds managed objects,
        // which no load brings back, or while its start makes some, into
        // each of which the load would read a record the file lacks.
        template <typename T>
        void WriteNoManagedRecords(Core::File& file, const std::vector<Core::SmartPtr<T>>& list,
                                   const ManagedShape& shape)
        {
            if (!list.empty() || shape.StartMakesAny())
                file.RefuseWrite();
        }

        // Writes the records of a holder's managed objects, in order. A list
        // that is no longer the one its script's start made, or a record
        // naming another script than the one that start ran (script), would
        // be read into other objects at load, as would those of a holder of
        // another class (holderClass) than the one whose objects its list
        // began with: the write is refused. A copy of the list: a record's
        // hooks may add more.
        template <typename T>
        void WriteManagedRecords(Core::File& file, const std::vector<Core::SmartPtr<T>>& list,
                                 const ManagedShape& shape, const Core::String& script, const char* holderClass)
        {
            if (!shape.LoadMakes(list, script, holderClass))
                file.RefuseWrite();
            const std::vector<Core::SmartPtr<T>> managed = list;
            for (std::size_t i = 0; i < managed.size(); ++i)
            {
                if (!managed[i])
                    continue;
                HeldBy by;
                by.again = shape.LoadMakesAnew(i) ? HeldAgain::MadeAnew
                           : shape.LoadFinds(i)   ? HeldAgain::Found
                                                  : HeldAgain::Unknown;
                by.fromTheStart = shape.FromTheStart(i);
                WriteHeldRecord(file, *managed[i], by);
            }
        }
    }
}

#include "Core_File.h"

#include "Core_ClassRegistrar.h"
#include "Core_Object.h"

#include <cstring>
#include <limits>

namespace Core
{
    File::File() = default;

    File::~File() = default;

    void File::WriteObject(Object* object)
    {
        const uint8_t present = object != nullptr ? 1 : 0;
        WriteValue(present);
        if (object == nullptr)
            return;

        const char* name = object->GetClassName();
        const std::size_t nameSize = name != nullptr ? std::strlen(name) : 0;
        const uint32_t nameLength = static_cast<uint32_t>(nameSize);

        // The entry exists before Save runs, so references to the object
        // from inside its own Save (cycles) are written as back-references.
        auto [entry, isNew] = writtenIds.try_emplace(object, lastId + 1);
        if (isNew)
            ++lastId;
        WriteValue(nameLength);
        if (nameLength != 0)
            Write(name, nameLength);
        WriteValue(entry->second);
        if (isNew)
            object->Save(*this);
    }

    Object* File::ReadObject()
    {
        lastReadWasNew = false;
        if (readError)
            return nullptr;
        uint8_t present = 0;
        if (!ReadValue(present) || present == 0)
            return nullptr;

        String className;
        ReadString(*this, className);
        uint32_t id = 0;
        if (!ReadValue(id) || readError)
            return nullptr;

        auto found = readObjects.find(id);
        if (found != readObjects.end())
            return found->second;  // the class name read is not compared

        if (readDepth >= MaxObjectDepth)
        {
            SetReadError();
            return nullptr;
        }

        // The entry exists before Load runs, so back-references inside the
        // body resolve to the object being read.
        Object* object = ClassRegistrar::CreateObject(className.c_str());
        readObjects.emplace(id, object);
        if (object == nullptr)
        {
            // Unknown class: its body follows with no length, so nothing
            // after it can be read in step.
            SetReadError();
            return nullptr;
        }

        ++readDepth;
        object->Load(*this);
        --readDepth;
        lastReadWasNew = true;
        return object;
    }

    File& WriteObjectPointer(File& file, Object* object)
    {
        file.WriteObject(object);
        return file;
    }
}

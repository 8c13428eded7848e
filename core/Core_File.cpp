#include "Core_File.h"

#include "Core_ClassRegistrar.h"
#include "Core_Object.h"

#include <cstring>
#include <limits>

namespace Core
{
    File::File() = default;

    File::~File()
    {
        EndWrite();
        FinishRead();
    }

    void File::AtWriteEnd(Object* holder, std::function<void()> call)
    {
        // Taking a count of an object nobody counts would end it with the
        // count.
        const bool counted = holder != nullptr && (holder->GetReferenceCount() > 0 || holder->IsHeldUncounted());
        writeEndCalls.push_back({counted ? SmartPtr<Object>(holder) : SmartPtr<Object>(), std::move(call)});
    }

    void File::EndWrite()
    {
        while (!writeEndCalls.empty())
        {
            std::vector<WriteEndCall> calls;
            calls.swap(writeEndCalls);
            for (WriteEndCall& pending : calls)
                pending.call();
        }
    }

    void File::AtReadEnd(Object* holder, Object* target, std::function<void()> link, LinkSides sides)
    {
        // A holder that nobody counts (one on the stack, say) gets no link:
        // it may be gone before the read ends.
        if (holder != nullptr && target != nullptr && holder->GetReferenceCount() > 0)
            pendingLinks.push_back({holder, target, std::move(link), sides});
    }

    void File::FinishRead()
    {
        // Every end of a pending link is watched: kept alive by a reference
        // of its own while the file lets go of what it created. An object
        // that only the watch keeps then is dropped, which may leave others
        // kept only by the watch, until none is left: the rest survive.
        std::vector<SmartPtr<Object>> watched;
        std::unordered_map<const Object*, std::size_t> slots;
        for (const PendingLink& pending : pendingLinks)
        {
            for (Object* end : {pending.holder, pending.target})
            {
                if (slots.try_emplace(end, watched.size()).second)
                    watched.emplace_back(end);
            }
        }

        // Let go one by one: an object's destructor may still look at the
        // others.
        std::vector<SmartPtr<Object>> owned;
        owned.reserve(readObjects.size());
        for (auto& [id, object] : readObjects)
            owned.push_back(std::move(object));
        readObjects.clear();
        while (!owned.empty())
            owned.pop_back();
        readDepth = 0;

        for (bool dropped = true; dropped;)
        {
            dropped = false;
            for (SmartPtr<Object>& object : watched)
            {
                if (object && object->GetReferenceCount() == 1)
                {
                    object = nullptr;
                    dropped = true;
                }
            }
        }

        const auto survived = [&](const Object* end) {
            const auto slot = slots.find(end);
            return slot != slots.end() && watched[slot->second].Get() == end;
        };
        std::vector<PendingLink> links;
        links.swap(pendingLinks);
        for (PendingLink& pending : links)
        {
            const bool holderLives = survived(pending.holder);
            const bool targetLives = survived(pending.target);
            if (holderLives && targetLives)
                pending.link();
            else if (holderLives || (targetLives && pending.sides == LinkSides::Two))
                lostLinks = true;
        }
    }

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
        // A reader makes the object again by its class name: one the
        // registry cannot make is a record no load takes.
        if (isNew && ClassRegistrar::Find(name).create == nullptr)
            RefuseWrite();
        WriteValue(nameLength);
        if (nameLength != 0)
            Write(name, nameLength);
        WriteValue(entry->second);
        if (isNew)
            object->Save(*this);
    }

    Object* File::ReadObject()
    {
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
            return found->second.Get();  // the class name read is not compared

        if (readDepth >= MaxObjectDepth)
        {
            SetReadError();
            return nullptr;
        }

        // The entry exists before Load runs, so back-references inside the
        // body resolve to the object being read.
        Object* object = ClassRegistrar::CreateObject(className.c_str());
        readObjects.emplace(id, SmartPtr<Object>(object));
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
        return object;
    }

    File& WriteObjectPointer(File& file, Object* object)
    {
        file.WriteObject(object);
        return file;
    }
}

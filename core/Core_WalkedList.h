#pragma once

// A list of counted references whose walks may call code the engine does not
// own: a virtual a game overrides, a callback, a listener, a hook, a script,
// a record's Save or Load. Such code may add to the list, remove from it,
// clear it, or destroy its owner, and the walk must stay whole whatever it
// does. The rule belongs to the list, so that no walk is written without it:
//
// - ForEach goes over a held copy of the list, each element kept alive
//   through its own call. An element removed since the walk began is
//   skipped; an element added since is left to the next walk. When the list
//   itself goes (its owner destroyed from inside a call), the walk ends.
// - Peek is the walk that calls out to nothing: it reads the list itself.
//   In the checked build (sanitizers) a change made while a Peek is open
//   stops the program at once with a line naming the list, as a physics
//   world refuses changes while it steps.
//
// The outermost walk reuses one copy buffer per list, so a walk in the
// frame allocates nothing once the list has been walked.

#include "Core_SmartPtr.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#if defined(MARROW_SANITIZE) || defined(MARROW_TSAN)
#define MARROW_CHECKED_WALKS 1
#else
#define MARROW_CHECKED_WALKS 0
#endif

namespace Core
{
    namespace WalkChecks
    {
        // Stops the program with one line naming the list and what was done.
        [[noreturn]] void ChangedWhilePeeked(const char* listName, const char* change);
    }

    template <class T, class Allocator = std::allocator<SmartPtr<T>>>
    class WalkedList
    {
    public:
        using Items = std::vector<SmartPtr<T>, Allocator>;

        explicit WalkedList(const char* listName) : name(listName) {}
        WalkedList(const WalkedList&) = delete;
        WalkedList& operator=(const WalkedList&) = delete;

        ~WalkedList()
        {
            CheckNoPeek("destroyed");
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->list = nullptr;
        }

        const char* GetName() const { return name; }

        // Reading. An index read is a Peek of one element.
        std::size_t Size() const { return items.size(); }
        bool Empty() const { return items.empty(); }
        const SmartPtr<T>& operator[](std::size_t index) const { return items[index]; }
        T* At(std::size_t index) const { return index < items.size() ? items[index].Get() : nullptr; }
        bool Contains(const T* item) const { return IndexOf(item) < items.size(); }

        // Size() when absent.
        std::size_t IndexOf(const T* item) const
        {
            const auto found = std::find(items.begin(), items.end(), item);
            return static_cast<std::size_t>(found - items.begin());
        }

        // The list as it stands, for loops that call out to nothing.
        class PeekRange
        {
        public:
            explicit PeekRange(const WalkedList& walked) : list(walked) { ++list.openPeeks; }
            ~PeekRange() { --list.openPeeks; }
            PeekRange(const PeekRange&) = delete;
            PeekRange& operator=(const PeekRange&) = delete;

            auto begin() const { return list.items.cbegin(); }
            auto end() const { return list.items.cend(); }
            std::size_t size() const { return list.items.size(); }

        private:
            const WalkedList& list;
        };

        PeekRange Peek() const { return PeekRange(*this); }

        // Changes. A change made while a walk is open tells that walk which
        // elements left the list.
        void PushBack(SmartPtr<T> item)
        {
            CheckNoPeek("added to");
            items.push_back(std::move(item));
        }

        void Insert(std::size_t index, SmartPtr<T> item)
        {
            CheckNoPeek("added to");
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(index, items.size())), std::move(item));
        }

        // The element at index is replaced; the old one counts as removed.
        void Set(std::size_t index, SmartPtr<T> item)
        {
            CheckNoPeek("changed");
            NoteRemoved(items[index].Get());
            SmartPtr<T> old = std::exchange(items[index], std::move(item));
        }

        void EraseAt(std::size_t index)
        {
            CheckNoPeek("removed from");
            NoteRemoved(items[index].Get());
            // Held until the list is whole again: its destructor may come back.
            SmartPtr<T> old = std::move(items[index]);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        }

        bool RemoveFirst(const T* item)
        {
            const std::size_t index = IndexOf(item);
            if (index == items.size())
                return false;
            EraseAt(index);
            return true;
        }

        std::size_t RemoveAll(const T* item)
        {
            std::size_t removed = 0;
            while (RemoveFirst(item))
                ++removed;
            return removed;
        }

        // Moves the element at index to the end; it stays in the list.
        void MoveToBack(std::size_t index)
        {
            CheckNoPeek("reordered");
            std::rotate(items.begin() + static_cast<std::ptrdiff_t>(index),
                        items.begin() + static_cast<std::ptrdiff_t>(index) + 1, items.end());
        }

        template <class Less>
        void StableSort(Less less)
        {
            CheckNoPeek("sorted");
            std::stable_sort(items.begin(), items.end(), less);
        }

        void Clear()
        {
            Items released;
            Swap(released);
        }

        // Takes other's elements and hands the list's to other; every element
        // the list held counts as removed.
        void Swap(Items& other)
        {
            CheckNoPeek("replaced");
            for (const SmartPtr<T>& item : items)
                NoteRemoved(item.Get());
            items.swap(other);
        }

        void Reserve(std::size_t count) { items.reserve(count); }

        // Calls visit(T&) for each element the list held when the walk began
        // and still holds, the element kept alive through its call.
        template <class Visit>
        void ForEach(Visit&& visit)
        {
            ForEachUntil([&visit](T& item) {
                visit(item);
                return false;
            });
        }

        // As ForEach; a visit that answers true ends the walk. Answers
        // whether a visit ended it.
        template <class Visit>
        bool ForEachUntil(Visit&& visit)
        {
            Walk walk(*this);
            bool stopped = false;
            for (std::size_t index = 0; index < walk.copy.size() && walk.list != nullptr; ++index)
            {
                T* item = walk.copy[index].Get();
                if (item == nullptr || walk.WasRemoved(item))
                    continue;
                if (visit(*item))
                {
                    stopped = true;
                    break;
                }
            }
            return stopped;
        }

    private:
        using RemovedItems = std::vector<const T*>;

        // One open ForEach: its copy, what left the list since it began, and
        // whether the list is still there.
        struct Walk
        {
            explicit Walk(WalkedList& walked) : list(&walked), next(walked.openWalks)
            {
                walked.openWalks = this;
                copy.swap(walked.spare);
                copy.assign(walked.items.begin(), walked.items.end());
            }

            ~Walk()
            {
                // Letting go of the copy may destroy elements, whose
                // destructors may change the list or destroy its owner: the
                // walk stays open, and told, until they have run.
                copy.clear();
                if (list == nullptr)
                    return;
                Walk** link = &list->openWalks;
                while (*link != this)
                    link = &(*link)->next;
                *link = next;
                if (list->spare.capacity() < copy.capacity())
                    list->spare.swap(copy);
            }

            Walk(const Walk&) = delete;
            Walk& operator=(const Walk&) = delete;

            bool WasRemoved(const T* item) const
            {
                return !removed.empty() && std::find(removed.begin(), removed.end(), item) != removed.end();
            }

            WalkedList* list;
            Walk* next;
            Items copy;
            RemovedItems removed;
        };

        void NoteRemoved(const T* item)
        {
            if (item == nullptr)
                return;
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->removed.push_back(item);
        }

        void CheckNoPeek([[maybe_unused]] const char* change) const
        {
#if MARROW_CHECKED_WALKS
            if (openPeeks != 0)
                WalkChecks::ChangedWhilePeeked(name, change);
#endif
        }

        const char* name;
        Items items;
        Items spare;  // the outermost walk's copy, kept for the next walk
        Walk* openWalks = nullptr;
        mutable int openPeeks = 0;
    };
}

#pragma once

// A list of counted references whose walks may call code the engine does not
// own: a virtual a game overrides, a callback, a listener, a hook, a script,
// a record's Save or Load. Such code may add to the list, remove from it,
// clear it, or destroy its owner, and the walk must stay whole whatever it
// does. The rule belongs to the list, so that no walk is written without it:
//
// - ForEach visits each element the list held when the walk began and still
//   holds. An element removed since is skipped; an element added since is
//   left to the next walk. An element removed while a walk is open (the one
//   being visited included) is kept alive until the outermost walk of the
//   list ends. When the list itself goes (its owner destroyed from inside a
//   visit), the walk ends and answers so.
// - Peek is the walk that calls out to nothing: it reads the list itself.
//   In the checked build (sanitizers) a change made while a Peek is open
//   stops the program at once with a line naming the list, as a physics
//   world refuses changes while it steps.
//
// A walk goes by index over the list itself, and the list's changes move the
// open walks' positions; only a change that reorders what a walk has still
// to visit (an insertion among it, a sort, a move) makes that walk take a
// copy of its remainder first. A walk in the frame costs no copy, no count
// and no allocation.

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
            if (openWalks == nullptr)
                return;
            // The element being visited must outlive its own call.
            Walk& outermost = Outermost();
            for (SmartPtr<T>& item : items)
                outermost.graveyard.push_back(std::move(item));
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
#if MARROW_CHECKED_WALKS
            explicit PeekRange(const WalkedList& walked) : list(walked) { ++list.openPeeks; }
            ~PeekRange() { --list.openPeeks; }
#else
            explicit PeekRange(const WalkedList& walked) : list(walked) {}
#endif
            PeekRange(const PeekRange&) = delete;
            PeekRange& operator=(const PeekRange&) = delete;

            auto begin() const { return list.items.cbegin(); }
            auto end() const { return list.items.cend(); }
            std::size_t size() const { return list.items.size(); }

        private:
            const WalkedList& list;
        };

        PeekRange Peek() const { return PeekRange(*this); }

        // A held copy of the list as it stands, for a caller that keeps it
        // across changes (a record's writer, what is put back after a load).
        Items Copy() const { return items; }

        // Changes. Each keeps the open walks' positions true and keeps what
        // it removes alive until the outermost walk ends.
        void PushBack(SmartPtr<T> item)
        {
            CheckNoPeek("added to");
            items.push_back(std::move(item));
        }

        void Insert(std::size_t index, SmartPtr<T> item)
        {
            CheckNoPeek("added to");
            index = std::min(index, items.size());
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->BeforeInsert(index);
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        }

        // The element at index is replaced; the old one counts as removed.
        void Set(std::size_t index, SmartPtr<T> item)
        {
            CheckNoPeek("changed");
            BeforeReorder();
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->removed.push_back(items[index].Get());
            SmartPtr<T> old = std::exchange(items[index], std::move(item));
            Bury(std::move(old));
        }

        void EraseAt(std::size_t index)
        {
            CheckNoPeek("removed from");
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->BeforeErase(index, items[index].Get());
            // Held until the list is whole again: its destructor may come back.
            SmartPtr<T> old = std::move(items[index]);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
            Bury(std::move(old));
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

        // Removes every element for which remove(const SmartPtr<T>&) holds,
        // the rest kept in order; answers how many went. The test reads only.
        template <class Remove>
        std::size_t RemoveIf(Remove remove)
        {
            CheckNoPeek("removed from");
            if (openWalks != nullptr)
                return EraseEachIf(remove);
            // No walk to keep true: one pass closes the gaps, and what went is
            // let go of once the list is whole (its destructors may come back).
            Items released(items.get_allocator());
            std::size_t kept = 0;
            for (std::size_t index = 0; index < items.size(); ++index)
            {
                if (remove(static_cast<const SmartPtr<T>&>(items[index])))
                    released.push_back(std::move(items[index]));
                else if (kept++ != index)
                    items[kept - 1] = std::move(items[index]);
            }
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
            const std::size_t removed = released.size();
            released.clear();
            return removed;
        }

        // Moves the element at index to the end; it stays in the list.
        void MoveToBack(std::size_t index)
        {
            CheckNoPeek("reordered");
            BeforeReorder();
            std::rotate(items.begin() + static_cast<std::ptrdiff_t>(index),
                        items.begin() + static_cast<std::ptrdiff_t>(index) + 1, items.end());
        }

        template <class Less>
        void StableSort(Less less)
        {
            CheckNoPeek("sorted");
            BeforeReorder();
            std::stable_sort(items.begin(), items.end(), less);
        }

        // The list keeps its room for what is added next: a list cleared and
        // filled every frame allocates nothing.
        void Clear()
        {
            CheckNoPeek("replaced");
            if (items.empty() && openWalks == nullptr)
                return;
            EndOpenWalks();
            if (openWalks != nullptr)
            {
                Walk& outermost = Outermost();
                for (SmartPtr<T>& item : items)
                    outermost.graveyard.push_back(std::move(item));
                items.clear();
                return;
            }
            Items released;
            released.swap(items);
            // The released elements' destructors may change the list or
            // destroy its owner: a watch, listed as a walk, is told.
            bool listGone = false;
            Walk watch(*this, listGone);
            released.clear();
            if (watch.list != nullptr && items.empty())
                items.swap(released);
        }

        // Takes other's elements and hands the list's to other; every element
        // the list held counts as removed.
        void Swap(Items& other)
        {
            CheckNoPeek("replaced");
            EndOpenWalks();
            if (openWalks != nullptr)
            {
                Walk& outermost = Outermost();
                outermost.graveyard.insert(outermost.graveyard.end(), items.begin(), items.end());
            }
            items.swap(other);
        }

        void Reserve(std::size_t count) { items.reserve(count); }

        // Calls visit(T&) for each element the list held when the walk began
        // and still holds. A walk changes nothing the list holds: a const
        // list is walked too. Answers false when the list itself went during
        // the walk (its owner destroyed from inside a visit): the caller then
        // touches nothing of the owner.
        template <class Visit>
        bool ForEach(Visit&& visit) const
        {
            if (items.empty())
                return true;
            bool listGone = false;
            Traverse(
                [&visit](T& item) {
                    visit(item);
                    return false;
                },
                listGone);
            return !listGone;
        }

        // As ForEach; a visit that answers true ends the walk. Answers
        // whether a visit ended it.
        template <class Visit>
        bool ForEachUntil(Visit&& visit) const
        {
            if (items.empty())
                return false;
            bool listGone = false;
            return Traverse(visit, listGone);
        }

    private:
        // A walk's own storage comes from the list's allocator: a pooled
        // list's walk takes nothing from the system heap.
        template <class U>
        using Rebound = typename std::allocator_traits<Allocator>::template rebind_alloc<U>;

        // One open ForEach. It goes by index over [nextIndex, endIndex) of
        // the list until a reorder gives it a copy of what it had left;
        // then it goes over the copy, skipping what was removed since.
        struct Walk
        {
            Walk(const WalkedList& walked, bool& listGone)
                : list(&walked), next(walked.openWalks), endIndex(walked.items.size()), gone(listGone)
            {
                walked.openWalks = this;
            }

            ~Walk()
            {
                if (list == nullptr)
                    gone = true;
                else
                    Unlink();
                // Letting go of what was removed during the walk may run
                // destructors that change the list or destroy its owner: the
                // walk is no longer listed and touches neither.
                graveyard.clear();
            }

            Walk(const Walk&) = delete;
            Walk& operator=(const Walk&) = delete;

            void Unlink()
            {
                Walk** link = &list->openWalks;
                while (*link != this)
                    link = &(*link)->next;
                *link = next;
            }

            // The next element to visit, null once none is left.
            T* Next()
            {
                if (!copied)
                {
                    while (nextIndex < endIndex)
                    {
                        if (T* item = list->items[nextIndex++].Get())
                            return item;
                    }
                    return nullptr;
                }
                while (nextIndex < copy.size())
                {
                    T* item = copy[nextIndex++];
                    if (item != nullptr && !WasRemoved(item))
                        return item;
                }
                return nullptr;
            }

            void TakeCopy()
            {
                if (copied)
                    return;
                for (std::size_t index = nextIndex; index < endIndex; ++index)
                    copy.push_back(list->items[index].Get());
                nextIndex = 0;
                copied = true;
            }

            void BeforeInsert(std::size_t index)
            {
                if (copied || index >= endIndex)
                    return;
                if (index < nextIndex)
                {
                    ++nextIndex;
                    ++endIndex;
                    return;
                }
                TakeCopy();  // the new element would fall among those still to visit
            }

            void BeforeErase(std::size_t index, const T* item)
            {
                if (copied)
                {
                    removed.push_back(item);
                    return;
                }
                if (index < nextIndex)
                    --nextIndex;
                if (index < endIndex)
                    --endIndex;
            }

            bool WasRemoved(const T* item) const
            {
                return !removed.empty() && std::find(removed.begin(), removed.end(), item) != removed.end();
            }

            const WalkedList* list;
            Walk* next;  // the walk that was open when this one began
            std::size_t nextIndex = 0;
            std::size_t endIndex;
            bool copied = false;
            bool& gone;
            std::vector<T*, Rebound<T*>> copy;
            std::vector<const T*, Rebound<const T*>> removed;
            Items graveyard;  // what left the list while walked, kept by the outermost walk
        };

        template <class Visit>
        bool Traverse(Visit&& visit, bool& listGone) const
        {
            Walk walk(*this, listGone);
            while (walk.list != nullptr)
            {
                T* item = walk.Next();
                if (item == nullptr)
                    return false;
                if (visit(*item))
                    return true;
            }
            return false;
        }

        // RemoveIf with walks open: each removal moves their positions.
        template <class Remove>
        std::size_t EraseEachIf(Remove& remove)
        {
            std::size_t removed = 0;
            for (std::size_t index = items.size(); index-- > 0;)
            {
                if (!remove(static_cast<const SmartPtr<T>&>(items[index])))
                    continue;
                EraseAt(index);
                ++removed;
            }
            return removed;
        }

        Walk& Outermost() const
        {
            Walk* walk = openWalks;
            while (walk->next != nullptr)
                walk = walk->next;
            return *walk;
        }

        void BeforeReorder()
        {
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
                walk->TakeCopy();
        }

        // Every element goes: the open walks have nothing left to visit.
        void EndOpenWalks()
        {
            for (Walk* walk = openWalks; walk != nullptr; walk = walk->next)
            {
                walk->copy.clear();
                walk->nextIndex = 0;
                walk->endIndex = 0;
            }
        }

        void Bury(SmartPtr<T> old)
        {
            if (openWalks != nullptr && old != nullptr)
                Outermost().graveyard.push_back(std::move(old));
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
        mutable Walk* openWalks = nullptr;
#if MARROW_CHECKED_WALKS
        mutable int openPeeks = 0;
#endif
    };
}

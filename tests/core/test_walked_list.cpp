// A walked list stays whole whatever the code its walk calls does to it: each
// row acts on the list from inside a visit and checks whom the walk visited
// and what the list holds after it.

#include "Core_Object.h"
#include "Core_WalkedList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    // The element the lists hold. It records its own end in two ways: live must be back at zero
    // when a test has let go of its items, and the log, which may be null, tells which ones went
    // and when.
    struct Item : Core::Object
    {
        explicit Item(int itemId, std::vector<int>* destroyedLog) : id(itemId), destroyed(destroyedLog) { ++live; }
        ~Item() override
        {
            --live;
            if (destroyed != nullptr)
                destroyed->push_back(id);
        }

        static inline int live = 0;
        int id;
        std::vector<int>* destroyed;
    };

    using ItemList = Core::WalkedList<Item>;

    // Owns the list on the heap, so that a visit can destroy the list while it is being walked.
    struct Owner
    {
        ItemList list{"test items"};
    };

    struct WalkRow
    {
        const char* name;
        // What the visit of item 1 does to the owner's list (the owner may be destroyed).
        std::function<void(std::unique_ptr<Owner>&, std::vector<int>* destroyed)> act;
        std::vector<int> visited;
        std::vector<int> leftAfter;  // ids the list holds after the walk; empty with the owner gone
        bool ownerGone = false;
    };

    // Found by GoogleTest through the argument's type; a failing row is then shown by its name and
    // not as raw bytes.
    void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.name; }

    // Reads through Peek, which walks the list in place, so nothing in this loop may change the
    // list.
    std::vector<int> Ids(const ItemList& list)
    {
        std::vector<int> ids;
        for (const Core::SmartPtr<Item>& item : list.Peek())
            ids.push_back(item->id);
        return ids;
    }

    class WalkedListRows : public testing::TestWithParam<WalkRow>
    {
    };

    TEST_P(WalkedListRows, TheWalkVisitsWhatTheListHeldAndStillHolds)
    {
        const WalkRow& row = GetParam();
        std::vector<int> destroyed;
        auto owner = std::make_unique<Owner>();
        for (int id = 0; id < 4; ++id)
            owner->list.PushBack(new Item(id, &destroyed));

        std::vector<int> visited;
        // ForEach answers whether the list still exists after the walk. If the owner was destroyed
        // in a visit, the walk has to know this without touching the list again.
        const bool listStayed = owner->list.ForEach([&](Item& item) {
            visited.push_back(item.id);
            // Only the visit of item 1 acts, so item 0 is already behind the walk, and items 2 and
            // 3 are still to come.
            if (item.id == 1)
                row.act(owner, &destroyed);
        });

        EXPECT_EQ(visited, row.visited);
        EXPECT_EQ(listStayed, !row.ownerGone);
        EXPECT_EQ(owner == nullptr, row.ownerGone);
        if (owner != nullptr)
        {
            EXPECT_EQ(Ids(owner->list), row.leftAfter);
        }
        // Lets go of what the list still holds, so that any item left alive after it has been
        // leaked by the walk or the list.
        owner.reset();
        EXPECT_EQ(Item::live, 0);
    }

    // The third column is the visit order, the fourth what stays. The walk follows the order the
    // list had at its start: moving or sorting does not change it, an item added on the way is not
    // visited, and one removed before its turn is skipped. Removing item 2 gives 0, 1, 3, while
    // sorting backwards still gives 0, 1, 2, 3.
    const WalkRow walkRows[] = {
        {"Nothing", [](auto&, auto*) {}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"RemovesItself", [](auto& o, auto*) { o->list.EraseAt(1); }, {0, 1, 2, 3}, {0, 2, 3}},
        {"RemovesTheNext", [](auto& o, auto*) { o->list.EraseAt(2); }, {0, 1, 3}, {0, 1, 3}},
        {"RemovesAnEarlierOne", [](auto& o, auto*) { o->list.EraseAt(0); }, {0, 1, 2, 3}, {1, 2, 3}},
        {"AddsOne", [](auto& o, auto* d) { o->list.PushBack(new Item(4, d)); }, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"InsertsBeforeTheNext", [](auto& o, auto* d) { o->list.Insert(2, new Item(4, d)); }, {0, 1, 2, 3},
         {0, 1, 4, 2, 3}},
        {"Clears", [](auto& o, auto*) { o->list.Clear(); }, {0, 1}, {}},
        {"RemovesTheOddOnes", [](auto& o, auto*) { o->list.RemoveIf([](const auto& item) { return item->id % 2 != 0; }); },
         {0, 1, 2}, {0, 2}},
        {"ClearsAndAdds",
         [](auto& o, auto* d) {
             o->list.Clear();
             o->list.PushBack(new Item(4, d));
         },
         {0, 1}, {4}},
        {"RemovesTheNextAndPutsItBack",
         [](auto& o, auto*) {
             // This copy keeps item 2 alive between leaving the list and coming back. Its removal
             // still counts for the walk, so it is not visited although the list holds it again.
             const Core::SmartPtr<Item> next = o->list[2];
             o->list.EraseAt(2);
             o->list.PushBack(next);
         },
         {0, 1, 3}, {0, 1, 3, 2}},
        {"ReplacesTheNext", [](auto& o, auto* d) { o->list.Set(2, new Item(4, d)); }, {0, 1, 3}, {0, 1, 4, 3}},
        {"MovesItselfToTheBack", [](auto& o, auto*) { o->list.MoveToBack(1); }, {0, 1, 2, 3}, {0, 2, 3, 1}},
        {"InsertsAmongTheRest", [](auto& o, auto* d) { o->list.Insert(3, new Item(4, d)); }, {0, 1, 2, 3},
         {0, 1, 2, 4, 3}},
        {"SortsBackwards",
         [](auto& o, auto*) { o->list.StableSort([](const auto& a, const auto& b) { return a->id > b->id; }); },
         {0, 1, 2, 3}, {3, 2, 1, 0}},
        {"MovesTheNextToTheBackThenRemovesIt",
         [](auto& o, auto*) {
             // The move makes the order 0, 1, 3, 2, so index 3 is now item 2, the same item under
             // another index.
             o->list.MoveToBack(2);
             o->list.EraseAt(3);
         },
         {0, 1, 3}, {0, 1, 3}},
        {"SortsThenClears",
         [](auto& o, auto*) {
             // The sort comes first so that the clear meets a walk whose remaining order no longer
             // matches the list's.
             o->list.StableSort([](const auto& a, const auto& b) { return a->id > b->id; });
             o->list.Clear();
         },
         {0, 1}, {}},
        {"DestroysTheOwner", [](auto& o, auto*) { o.reset(); }, {0, 1}, {}, true},
        {"WalksAgainInside",
         [](auto& o, auto*) {
             // Two walks are open on one list here. Item 3 goes during the inner one, and the
             // outer walk, still at item 1, must skip it as well.
             std::vector<int> inner;
             o->list.ForEach([&](Item& item) {
                 inner.push_back(item.id);
                 if (item.id == 2)
                     o->list.EraseAt(3);
             });
             EXPECT_EQ(inner, (std::vector<int>{0, 1, 2}));
         },
         {0, 1, 2}, {0, 1, 2}},
    };

    // The name generator shows the row's name in the test's name; GoogleTest allows only letters,
    // digits and underscores there.
    INSTANTIATE_TEST_SUITE_P(Actions, WalkedListRows, testing::ValuesIn(walkRows),
                             [](const testing::TestParamInfo<WalkRow>& info) { return std::string(info.param.name); });

    TEST(WalkedList, AnElementIsHeldThroughItsOwnVisitAndGoesWhenTheWalkLetsGo)
    {
        std::vector<int> destroyed;
        ItemList list("held items");
        list.PushBack(new Item(7, &destroyed));
        list.ForEach([&](Item& item) {
            // The list held the only lasting reference, so after this the walk alone keeps the
            // item alive until the visit is over.
            list.Clear();
            EXPECT_TRUE(destroyed.empty());
            EXPECT_EQ(item.id, 7);
        });
        EXPECT_EQ(destroyed, std::vector<int>{7});
    }

    TEST(WalkedList, AVisitThatAnswersTrueEndsTheWalk)
    {
        ItemList list("stopping items");
        for (int id = 0; id < 3; ++id)
            list.PushBack(new Item(id, nullptr));
        std::vector<int> visited;
        // True here means that a visit stopped the walk, and false that it ran to its end. ForEach
        // uses its answer differently: there true means the list is still there.
        EXPECT_TRUE(list.ForEachUntil([&](Item& item) {
            visited.push_back(item.id);
            return item.id == 1;
        }));
        EXPECT_EQ(visited, (std::vector<int>{0, 1}));
        EXPECT_FALSE(list.ForEachUntil([](Item&) { return false; }));
    }

    TEST(WalkedList, AnElementWhoseLastReleaseChangesTheListLeavesTheWalkWhole)
    {
        // The walk's copy is the last holder of item 0: letting it go at the
        // walk's end runs a destructor that empties the list.
        std::vector<int> destroyed;
        ItemList list("released items");
        list.PushBack(new Item(0, &destroyed));
        list.PushBack(new Item(1, &destroyed));
        list.ForEach([&](Item& item) {
            if (item.id == 0)
                list.EraseAt(0);
        });
        EXPECT_EQ(destroyed, std::vector<int>{0});
        EXPECT_EQ(Ids(list), std::vector<int>{1});
    }

    TEST(WalkedList, AConstListIsWalkedUnderTheSameRule)
    {
        // A copy constructor walks the list it copies from, through a const
        // reference, and calls each element's virtual Clone.
        std::vector<int> destroyed;
        ItemList list("const items");
        for (int id = 0; id < 3; ++id)
            list.PushBack(new Item(id, &destroyed));
        // A const view of the same list: the walk goes through seen while the removal goes through
        // list, and the walk must still notice it.
        const ItemList& seen = list;
        std::vector<int> visited;
        seen.ForEach([&](Item& item) {
            visited.push_back(item.id);
            if (item.id == 0)
                list.EraseAt(1);
        });
        EXPECT_EQ(visited, (std::vector<int>{0, 2}));
        EXPECT_EQ(destroyed, std::vector<int>{1});
    }

    TEST(WalkedList, AClearedListKeepsItsStorageWhileEveryElementLivesOn)
    {
        // A list cleared every frame (a draw pass's) must not go back to the heap.
        std::vector<Core::SmartPtr<Item>> keep;
        // keep holds a second reference to each item, so the clear below destroys none of them.
        for (int id = 0; id < 16; ++id)
            keep.emplace_back(new Item(id, nullptr));
        ItemList list("reused items");
        for (const Core::SmartPtr<Item>& item : keep)
            list.PushBack(item);
        // The address of the first slot stands for the storage; if it is the same after the clear
        // and a new element, the block was reused.
        const Core::SmartPtr<Item>* storage = &list[0];
        list.Clear();
        EXPECT_TRUE(list.Empty());
        list.PushBack(keep[0]);
        EXPECT_EQ(&list[0], storage);

        // An element that goes with the clear may come back to its list from
        // its destructor: the list lets go of its storage then.
        std::vector<int> destroyed;
        // No one but the list holds this item, so unlike the clear above, this one runs a
        // destructor.
        list.PushBack(new Item(99, &destroyed));
        list.Clear();
        EXPECT_EQ(destroyed, std::vector<int>{99});
        EXPECT_TRUE(list.Empty());
    }

    // Counts every allocation made through it, whatever element type it is
    // rebound to.
    template <class T>
    struct CountingAllocator
    {
        using value_type = T;
        CountingAllocator() = default;
        // Containers convert an allocator to one for another element type when they need other
        // blocks; there is no state to carry over.
        template <class U>
        CountingAllocator(const CountingAllocator<U>&) noexcept
        {
        }
        T* allocate(std::size_t count)
        {
            ++allocations;
            return std::allocator<T>().allocate(count);
        }
        void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>().deallocate(block, count); }
        // Without state, a block from one allocator may be freed through another, which is what
        // equality promises.
        template <class U>
        bool operator==(const CountingAllocator<U>&) const noexcept
        {
            return true;
        }

        // A static of a class template exists once for each T, so slots, copied pointers and
        // removal notes are counted apart.
        static inline int allocations = 0;
    };

    TEST(WalkedList, WhatAWalkKeepsOfARemovalDrawsOnTheListsOwnAllocator)
    {
        using Counted = CountingAllocator<Core::SmartPtr<Item>>;
        Core::WalkedList<Item, Counted> list("counted items");
        for (int id = 0; id < 3; ++id)
            list.PushBack(new Item(id, nullptr));
        // A removal in place: the walk keeps the removed element alive.
        const int keptBefore = Counted::allocations;
        // The pushes were counted before the walk began, so growth of the slot type's counter
        // comes from what the walk sets aside for the removed item.
        list.ForEach([&](Item& item) {
            if (item.id == 0)
                list.EraseAt(0);
        });
        EXPECT_GT(Counted::allocations, keptBefore);
        // A reorder first: the walk copies what it has left and notes the removal.
        const int copiesBefore = CountingAllocator<Item*>::allocations;
        const int notesBefore = CountingAllocator<const Item*>::allocations;
        list.ForEach([&](Item& item) {
            if (item.id != 1)
                return;
            // The first walk left items 1 and 2. In the visit of item 1 the move makes the order
            // 2, 1, and the removal then takes item 1 out, leaving one element.
            list.MoveToBack(0);
            list.RemoveFirst(&item);
        });
        EXPECT_GT(CountingAllocator<Item*>::allocations, copiesBefore);
        EXPECT_GT(CountingAllocator<const Item*>::allocations, notesBefore);
        EXPECT_EQ(list.Size(), 1u);
    }

    TEST(WalkedList, AListWithinItsReservedRoomWalksAndClearsWithoutAllocating)
    {
        using Counted = CountingAllocator<Core::SmartPtr<Item>>;
        Core::WalkedList<Item, Counted> list("roomy items");
        list.Reserve(8);
        // Taken after Reserve, so any later allocation of slots in the pushes, the walks or the
        // clears changes the count.
        const int before = Counted::allocations;
        for (int round = 0; round < 3; ++round)
        {
            for (int id = 0; id < 8; ++id)
                list.PushBack(new Item(id, nullptr));
            int visits = 0;
            list.ForEach([&](Item&) { ++visits; });
            EXPECT_EQ(visits, 8);
            list.Clear();
        }
        EXPECT_EQ(Counted::allocations, before);
        EXPECT_TRUE(list.Empty());
        EXPECT_EQ(Item::live, 0);
    }

    TEST(WalkedList, AnElementWhoseDestructorEmptiesItsOwnerDuringAClearLeavesNothingBehind)
    {
        // The last element's destructor destroys the list's owner while the
        // clear lets the elements go.
        struct Dropper : Item
        {
            // Refers to the test's own pointer and not to the owner, so the destructor can empty
            // that pointer while the list inside the owner is letting this item go.
            Dropper(std::unique_ptr<Owner>& heldOwner) : Item(9, nullptr), owner(heldOwner) {}
            ~Dropper() override { owner.reset(); }
            std::unique_ptr<Owner>& owner;
        };
        auto owner = std::make_unique<Owner>();
        owner->list.PushBack(new Item(0, nullptr));
        owner->list.PushBack(new Dropper(owner));
        // The list is destroyed while its own Clear is still running, so Clear may not touch a
        // member once the last element has gone.
        owner->list.Clear();
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(Item::live, 0);
    }

    TEST(WalkedList, ElementsRemovedByATestGoOnlyOnceTheListIsWhole)
    {
        // No walk is open. The destructor of item 5, the first to go, takes
        // item 0 out of the same list; another's destroys the list's owner.
        struct Taker : Item
        {
            // dropOwner picks what the destructor does: destroy the owner with its list, or take
            // the first element out of that list.
            Taker(int itemId, std::unique_ptr<Owner>& heldOwner, bool dropOwner)
                : Item(itemId, nullptr), owner(heldOwner), drop(dropOwner)
            {
            }
            ~Taker() override
            {
                if (drop)
                    owner.reset();
                else
                    owner->list.RemoveFirst(owner->list.At(0));
            }
            std::unique_ptr<Owner>& owner;
            bool drop;
        };
        const auto isOdd = [](const Core::SmartPtr<Item>& item) { return item->id % 2 != 0; };
        auto owner = std::make_unique<Owner>();
        for (int id = 0; id < 5; ++id)
            owner->list.PushBack(new Item(id, nullptr));
        owner->list.PushBack(new Taker(5, owner, false));
        // Items 1, 3 and 5 fail the test and are counted. Item 0 is taken out by the destructor of
        // item 5 and is not part of the 3, so of 0, 2, 4 only 2 and 4 are left.
        EXPECT_EQ(owner->list.RemoveIf(isOdd), 3u);
        EXPECT_EQ(Ids(owner->list), (std::vector<int>{2, 4}));

        owner->list.PushBack(new Taker(7, owner, true));
        // The list holds 2, 4 and 7 now, and letting 7 go destroys the list in the middle of this
        // call, so RemoveIf must have finished with its members by then.
        owner->list.RemoveIf(isOdd);
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(Item::live, 0);
    }

#if MARROW_CHECKED_WALKS
    TEST(WalkedListDeathTest, AChangeWhileAPeekIsOpenStopsTheProgramNamingTheList)
    {
        // In this style GoogleTest starts the test program afresh for the death check instead of
        // running on in a bare fork, which matters when other threads may exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ItemList list("peeked items");
        list.PushBack(new Item(0, nullptr));
        EXPECT_DEATH(
            {
                for (const Core::SmartPtr<Item>& item : list.Peek())
                {
                    // The change is made in the middle of the loop over Peek. It runs in the child
                    // process, so the parent's list keeps its one item.
                    if (item->id == 0)
                        list.PushBack(new Item(1, nullptr));
                }
            },
            "'peeked items' was added to while a walk read it in place");
    }
#endif
}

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

    void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.name; }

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
        owner->list.ForEach([&](Item& item) {
            visited.push_back(item.id);
            if (item.id == 1)
                row.act(owner, &destroyed);
        });

        EXPECT_EQ(visited, row.visited);
        EXPECT_EQ(owner == nullptr, row.ownerGone);
        if (owner != nullptr)
        {
            EXPECT_EQ(Ids(owner->list), row.leftAfter);
        }
        owner.reset();
        EXPECT_EQ(Item::live, 0);
    }

    const WalkRow walkRows[] = {
        {"Nothing", [](auto&, auto*) {}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"RemovesItself", [](auto& o, auto*) { o->list.EraseAt(1); }, {0, 1, 2, 3}, {0, 2, 3}},
        {"RemovesTheNext", [](auto& o, auto*) { o->list.EraseAt(2); }, {0, 1, 3}, {0, 1, 3}},
        {"RemovesAnEarlierOne", [](auto& o, auto*) { o->list.EraseAt(0); }, {0, 1, 2, 3}, {1, 2, 3}},
        {"AddsOne", [](auto& o, auto* d) { o->list.PushBack(new Item(4, d)); }, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"InsertsBeforeTheNext", [](auto& o, auto* d) { o->list.Insert(2, new Item(4, d)); }, {0, 1, 2, 3},
         {0, 1, 4, 2, 3}},
        {"Clears", [](auto& o, auto*) { o->list.Clear(); }, {0, 1}, {}},
        {"ClearsAndAdds",
         [](auto& o, auto* d) {
             o->list.Clear();
             o->list.PushBack(new Item(4, d));
         },
         {0, 1}, {4}},
        {"RemovesTheNextAndPutsItBack",
         [](auto& o, auto*) {
             const Core::SmartPtr<Item> next = o->list[2];
             o->list.EraseAt(2);
             o->list.PushBack(next);
         },
         {0, 1, 3}, {0, 1, 3, 2}},
        {"ReplacesTheNext", [](auto& o, auto* d) { o->list.Set(2, new Item(4, d)); }, {0, 1, 3}, {0, 1, 4, 3}},
        {"MovesItselfToTheBack", [](auto& o, auto*) { o->list.MoveToBack(1); }, {0, 1, 2, 3}, {0, 2, 3, 1}},
        {"DestroysTheOwner", [](auto& o, auto*) { o.reset(); }, {0, 1}, {}, true},
        {"WalksAgainInside",
         [](auto& o, auto*) {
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

    INSTANTIATE_TEST_SUITE_P(Actions, WalkedListRows, testing::ValuesIn(walkRows),
                             [](const testing::TestParamInfo<WalkRow>& info) { return std::string(info.param.name); });

    TEST(WalkedList, AnElementIsHeldThroughItsOwnVisitAndGoesWhenTheWalkLetsGo)
    {
        std::vector<int> destroyed;
        ItemList list("held items");
        list.PushBack(new Item(7, &destroyed));
        list.ForEach([&](Item& item) {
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

#if MARROW_CHECKED_WALKS
    TEST(WalkedListDeathTest, AChangeWhileAPeekIsOpenStopsTheProgramNamingTheList)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ItemList list("peeked items");
        list.PushBack(new Item(0, nullptr));
        EXPECT_DEATH(
            {
                for (const Core::SmartPtr<Item>& item : list.Peek())
                {
                    if (item->id == 0)
                        list.PushBack(new Item(1, nullptr));
                }
            },
            "'peeked items' was added to while a walk read it in place");
    }
#endif
}

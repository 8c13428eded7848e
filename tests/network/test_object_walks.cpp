// The host's walks over its networked objects and prototypes whose calls run
// the game's code: an object's sync, a removal through the layer, and the
// destructors run as the layer lets go (its prototypes cleared, its objects
// removed, its end). That code grows, shrinks or clears the walked list,
// stops the layer or gives it another world; each walk visits what its list
// held when it began and still holds, each element alive through its call,
// and lets go of each element once, through the world that held it. The
// host runs in the test's process over a world whose objects are destroyed
// with their last reference; the member, where one takes part, is a game
// layer in a process of its own, which tells the test what its copies are.

#include "ChildProcess.h"
#include "fake_world.h"
#include "member_reports.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using namespace NetTest;
    using Marrowgate::GameObject;
    using Marrowgate::MarrowNet;

    constexpr const char* WalkedNetworkName = "box";

    class WalkWorld;

    struct WalkObject
    {
        WalkWorld* world = nullptr;
        int references = 0;
        Core::String name;
        float x = 0.0f;
        float y = 0.0f;
        std::unique_ptr<Marrowgate::NetObjectID> owner;
        bool inLayer = false;     // the layer holds a reference
        bool removed = false;     // queued for removal from its layer
        std::function<void()> onSync;      // once, as its sync is written
        std::function<void()> onRemove;    // once, as the layer removes it
        std::function<void()> onDestroy;   // as its last reference goes
    };

    WalkObject* OfWalk(GameObject* object) { return reinterpret_cast<WalkObject*>(object); }
    GameObject* AsWalk(WalkObject* object) { return reinterpret_cast<GameObject*>(object); }

    // Objects destroyed with their last reference, as the game's are. A
    // reference taken or let go through a world that did not make the
    // object is counted as a fault.
    class WalkWorld : public Marrowgate::NetworkWorld
    {
    public:
        ~WalkWorld() override
        {
            for (WalkObject* object : live)
                delete object;
        }

        WalkObject* Make(const char* name, bool inLayer)
        {
            auto* object = new WalkObject();
            object->world = this;
            object->name = name;
            live.push_back(object);
            if (inLayer)
            {
                object->inLayer = true;
                ++object->references;
            }
            return object;
        }

        bool IsLive(const WalkObject* object) const { return std::find(live.begin(), live.end(), object) != live.end(); }
        size_t LiveCount() const { return live.size(); }
        const std::vector<WalkObject*>& Live() const { return live; }

        void ForgetHooks()
        {
            for (WalkObject* object : live)
            {
                object->onSync = nullptr;
                object->onRemove = nullptr;
                object->onDestroy = nullptr;
            }
        }

        // The layer lets go of what it holds.
        void DropLayer()
        {
            for (WalkObject* object : std::vector<WalkObject*>(live))
            {
                if (IsLive(object) && object->inLayer)
                    QueueRemoval(AsWalk(object));
            }
        }

        void Retain(GameObject* object) override
        {
            CheckOwn(object);
            ++OfWalk(object)->references;
        }

        void Release(GameObject* object) override
        {
            CheckOwn(object);
            WalkObject* walked = OfWalk(object);
            if (--walked->references > 0)
                return;
            std::vector<WalkObject*>& made = walked->world->live;
            made.erase(std::find(made.begin(), made.end(), walked));
            std::function<void()> destroy = std::move(walked->onDestroy);
            if (destroy)
                destroy();
            delete walked;
        }

        Core::Object* AsObject(GameObject*) override { return nullptr; }
        GameObject* AsGameObject(Core::Object*) override { return nullptr; }
        GameObject* CloneObject(GameObject*) override { return nullptr; }
        Core::String GetClassName(GameObject*) override { return "WalkObject"; }
        Core::String GetNetworkName(GameObject*) override { return WalkedNetworkName; }
        void SetNetworkName(GameObject*, const Core::String&) override {}
        const Marrowgate::NetObjectID* GetNetworkOwner(GameObject* object) override { return OfWalk(object)->owner.get(); }
        void SetNetworkOwner(GameObject* object, Marrowgate::NetObjectID* owner) override
        {
            OfWalk(object)->owner.reset(owner);
        }

        // The records a member's stand-in world reads (fake_world.h).
        void WriteRecord(GameObject* object, Marrowgate::NetworkFile& file) override
        {
            WalkObject* walked = OfWalk(object);
            Marrowgate::NetworkFile::WriteString(file, walked->name);
            file.WriteValue(walked->x);
            file.WriteValue(walked->y);
            file.WriteValue(walked->owner->ownerId);
            file.WriteValue(walked->owner->objectId);
        }
        bool ReadRecord(GameObject*, Marrowgate::NetworkFile&) override { return false; }

        // The object is read again after the game's code, as a game's
        // record goes on after its hook.
        void WriteSync(GameObject* object, Marrowgate::NetworkFile& file) override
        {
            std::function<void()> sync = std::move(OfWalk(object)->onSync);
            if (sync)
                sync();
            file.WriteValue(OfWalk(object)->x);
            file.WriteValue(OfWalk(object)->y);
        }
        bool ReadSync(GameObject*, Marrowgate::NetworkFile&) override { return false; }

        bool IsDestroyed(GameObject* object) override { return OfWalk(object)->removed; }
        int32_t GetLayerIndex(GameObject*) override { return 1; }
        bool AddToLayer(GameObject*, uint32_t) override { return false; }

        void QueueRemoval(GameObject* object) override
        {
            WalkObject* walked = OfWalk(object);
            walked->removed = true;
            if (!std::exchange(walked->inLayer, false))
                return;
            Release(object);
        }

        // As a game's layer: the server announces the removal of an object
        // it holds as networked; the layer then lets go of it.
        bool RemoveThroughLayer(GameObject* object) override
        {
            WalkObject* walked = OfWalk(object);
            if (!walked->inLayer)
                return false;
            std::function<void()> remove = std::move(walked->onRemove);
            if (remove)
                remove();
            if (net != nullptr && net->IsServer() && net->HoldsNetworkObject(object) && !net->SendRemoveObject(object))
                return false;
            QueueRemoval(object);
            return true;
        }

        Core::String GetLevelName() override { return "walks"; }
        void GoToLevel(const Core::String&) override {}

        MarrowNet* net = nullptr;
        int foreignReferences = 0;

    private:
        void CheckOwn(GameObject* object)
        {
            if (OfWalk(object)->world != this)
                ++foreignReferences;
        }

        std::vector<WalkObject*> live;
    };

    // "name@x" of each object, sorted and joined.
    std::string DescribeObjects(std::vector<std::string> described)
    {
        std::sort(described.begin(), described.end());
        std::string joined;
        for (const std::string& each : described)
            joined += each + ";";
        return joined;
    }

    std::string Described(const Core::String& name, float x)
    {
        return std::string(name.data(), name.size()) + "@" + std::to_string(static_cast<int>(x));
    }

    // ------------------------------------------------------------ the member

    // Joins the host at that port (its role) and reports its copies
    // whenever they change, until its session ends.
    std::string RunCopyMember(const std::string& role)
    {
        FakeWorld world;
        MarrowNet net;
        net.SetWorld(&world);
        net.SetHostAddress(Loopback);
        if (!net.Start(false, &Quiet, "walks", "", 5, 3, 60, FreePort(), 0))
            return "the member did not start";
        net.AddBaseNetObject(FakeWorld::As(world.Make("prototype")), WalkedNetworkName);
        if (!net.Join("member", Address(std::stoi(role)), "") || !net.RequestFullState())
            return "the member did not join";
        const auto copies = [&] {
            std::vector<std::string> described;
            for (const auto& object : world.objects)
            {
                if (object->inLayer && !object->destroyed && net.HoldsNetworkObject(FakeWorld::As(object.get())))
                    described.push_back(Described(object->name, object->x));
            }
            return DescribeObjects(std::move(described));
        };
        ReportUntilSessionEnds([&] { return net.IsNetworkGame(); }, [&] { net.Update(1.0f / 60.0f); }, copies,
                               600000.0, "-");
        net.Shutdown();
        net.SetWorld(nullptr);
        return "ended";
    }

    // -------------------------------------------------------------- the host

    // What the game's code does from inside a walk.
    enum class WalkAct
    {
        Announce,         // grows the list: announces a new object
        RemoveEarlier,    // shrinks it: removes one the walk has passed
        RemoveLater,      // removes one it has still to visit, through the layer
        LetGoLater,       // removes one it has still to visit, held by the layer alone
        RemoveItself,     // removes the object being visited
        ClearObjects,     // RemoveAllNetworkObjects
        RegisterPrototype,
        ClearPrototypes,
        Stop,             // the walker: the layer's Shutdown
        NewWorld,         // the owner: the layer given another world
    };

    // How a row ends: the member's copies follow the host's objects, the
    // member's session ends with the layer's, or the host lets go of its
    // objects without telling the member (its world or its list replaced).
    enum class MemberAfter
    {
        Follows,
        Ends,
        NotTold,
    };

    // A walk in which the game's code acts, with a member taking part.
    struct MemberWalkRow
    {
        const char* what;
        WalkAct act;
        const char* held;   // the host's networked objects after the walk
        MemberAfter member;
    };

    class ObjectWalksTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A member's process plays no host.
            if (TestSupport::ChildRole() != nullptr)
                return;
            world.net = &net;
            other.net = &net;
            net.SetWorld(&world);
            net.SetHostAddress(Loopback);
            ASSERT_TRUE(net.Start(true, &Quiet, "walks", "", 5, 3, 60, FreePort(), 0));
            ASSERT_TRUE(net.Host("host", 4, 3, 0.25f));
        }

        void TearDown() override
        {
            // A row's hooks refer to the row: one that has not run (the row
            // failed first) runs no more.
            world.ForgetHooks();
            other.ForgetHooks();
            reports.Stop();
            net.Shutdown();
            net.SetWorld(nullptr);
            world.DropLayer();
            other.DropLayer();
            EXPECT_EQ(world.LiveCount(), 0u) << "objects never let go of";
            EXPECT_EQ(world.foreignReferences + other.foreignReferences, 0) << "let go of through another world";
        }

        // An object the host announces; held by the layer too when inLayer,
        // else by the network layer alone.
        WalkObject* Announce(const char* name, bool inLayer, uint32_t ownerId = 0)
        {
            WalkObject* object = world.Make(name, inLayer);
            const Marrowgate::NetObjectID owner(ownerId, 0);
            const bool announced = net.SendCreateObject(AsWalk(object), 1, ownerId != 0 ? &owner : nullptr);
            EXPECT_TRUE(announced) << name;
            return object;
        }

        // A prototype the network layer alone holds.
        WalkObject* Register(const char* name)
        {
            WalkObject* prototype = world.Make(name, false);
            EXPECT_TRUE(net.AddBaseNetObject(AsWalk(prototype), name)) << name;
            return prototype;
        }

        // What the act does from inside the walk; earlier and later are
        // objects of the walked list on either side of the one visited.
        void Act(WalkAct act, WalkObject* visited, WalkObject* earlier, WalkObject* later, uint32_t ownerId = 0)
        {
            switch (act)
            {
            case WalkAct::Announce:
                Announce("newcomer", true, ownerId);
                break;
            case WalkAct::RemoveEarlier:
                EXPECT_TRUE(world.RemoveThroughLayer(AsWalk(earlier)));
                break;
            case WalkAct::RemoveLater:
                EXPECT_TRUE(world.RemoveThroughLayer(AsWalk(later)));
                break;
            case WalkAct::LetGoLater:
                EXPECT_TRUE(net.SendRemoveObject(AsWalk(later)));
                break;
            case WalkAct::RemoveItself:
                EXPECT_TRUE(net.SendRemoveObject(AsWalk(visited)));
                break;
            case WalkAct::ClearObjects:
                net.RemoveAllNetworkObjects();
                break;
            case WalkAct::RegisterPrototype:
                Register("late");
                break;
            case WalkAct::ClearPrototypes:
                net.ClearNetworkPrototypes();
                break;
            case WalkAct::Stop:
                EXPECT_TRUE(net.Shutdown());
                break;
            case WalkAct::NewWorld:
                net.SetWorld(&other);
                break;
            }
        }

        // The objects the host holds as networked.
        std::string HostObjects() const
        {
            std::vector<std::string> held;
            for (WalkObject* object : world.Live())
            {
                if (const_cast<MarrowNet&>(net).HoldsNetworkObject(AsWalk(object)))
                    held.push_back(Described(object->name, object->x));
            }
            return DescribeObjects(std::move(held));
        }

        // Names only: what the host holds after a row.
        std::string HostNames() const
        {
            std::vector<std::string> held;
            for (WalkObject* object : world.Live())
            {
                if (const_cast<MarrowNet&>(net).HoldsNetworkObject(AsWalk(object)))
                    held.emplace_back(object->name.data(), object->name.size());
            }
            std::sort(held.begin(), held.end());
            std::string joined;
            for (const std::string& name : held)
                joined += name + " ";
            return joined;
        }

        void StartMember() { ASSERT_TRUE(reports.Start(std::to_string(net.GetServerAddress().GetPort()))); }

        uint32_t MemberId() const
        {
            for (const Marrowgate::PlayerPointer& player : net.GetAllPlayers()->GetMembers())
            {
                if (!player->IsLocal())
                    return player->GetID();
            }
            return 0;
        }

        void Frame()
        {
            net.Update(1.0f / 60.0f);
            reports.Read();
        }

        // Every object the host holds moves on.
        void Move()
        {
            for (WalkObject* object : world.Live())
                object->x += 5.0f;
        }

        // Host frames until the member's copies are the host's objects and
        // still are a few frames later.
        ::testing::AssertionResult Converges()
        {
            return reports.SettlesOn([this] { Frame(); }, [this] { return HostObjects(); }, 20, WaitLimitMs);
        }

        // What the member does after a walk, as the row says it does; a
        // host that let go of its objects untold plays on a few frames.
        void CheckMember(MemberAfter after)
        {
            switch (after)
            {
            case MemberAfter::Follows:
                EXPECT_TRUE(Converges()) << "after the walk";
                break;
            case MemberAfter::Ends:
                EXPECT_FALSE(net.IsActive());
                EXPECT_TRUE(reports.EndedWell());
                break;
            case MemberAfter::NotTold:
                for (int i = 0; i < 5; ++i)
                    Frame();
                EXPECT_TRUE(net.IsNetworkGame());
                EXPECT_EQ(net.GetNetworkObjectCount(), 0u);
                EXPECT_EQ(HostNames(), "");
                break;
            }
        }

        // A row ends with what its host held let go of and checked, and a
        // new host for the next row.
        struct RowEnd
        {
            explicit RowEnd(ObjectWalksTest& ended) : test(ended) {}
            ~RowEnd()
            {
                test.TearDown();
                test.SetUp();
            }
            ObjectWalksTest& test;
        };

        WalkWorld world;
        WalkWorld other;
        MarrowNet net;
        MemberReports reports;
    };

    // An object's sync (the game's NetworkSyncSend) acts once, in the middle
    // of the host's send: "earlier" is synced before it, "later" (held by the
    // network layer alone) and "last" after it.
    TEST_F(ObjectWalksTest, WhatAnObjectsSyncDoesToTheObjectsSentLeavesTheSendWhole)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunCopyMember(role));
        const MemberWalkRow rows[] = {
            {"announces an object", WalkAct::Announce, "actor earlier last later newcomer ", MemberAfter::Follows},
            {"removes one synced before it", WalkAct::RemoveEarlier, "actor last later ", MemberAfter::Follows},
            {"removes one it has still to sync", WalkAct::RemoveLater, "actor earlier later ", MemberAfter::Follows},
            {"removes one only the network holds", WalkAct::LetGoLater, "actor earlier last ", MemberAfter::Follows},
            {"removes itself", WalkAct::RemoveItself, "earlier last later ", MemberAfter::Follows},
            {"clears the objects", WalkAct::ClearObjects, "", MemberAfter::NotTold},
            {"stops the layer", WalkAct::Stop, "", MemberAfter::Ends},
            {"gives the layer another world", WalkAct::NewWorld, "", MemberAfter::NotTold},
        };
        for (const MemberWalkRow& row : rows)
        {
            SCOPED_TRACE(row.what);
            const RowEnd end(*this);
            ASSERT_NO_FATAL_FAILURE(StartMember());
            WalkObject* earlier = Announce("earlier", true);
            WalkObject* actor = Announce("actor", false);
            // "last" is held by the layer, "later" by the network alone.
            WalkObject* last = Announce("last", true);
            WalkObject* later = Announce("later", false);
            ASSERT_TRUE(Converges()) << "before the walk";
            // For RemoveLater the one still to sync is held by the layer.
            WalkObject* still = row.act == WalkAct::RemoveLater ? last : later;
            bool acted = false;
            actor->onSync = [&, actor] {
                acted = true;
                Act(row.act, actor, earlier, still);
            };
            Move();
            ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return acted; }));
            EXPECT_EQ(HostNames(), row.held);
            for (int i = 0; i < 5; ++i)
                Frame();
            Move();
            CheckMember(row.member);
        }
    }

    // The member's objects are removed through the layer, whose removal of
    // the first of them runs the game's code once; "later" is held by the
    // network layer alone (no layer removes it), "host's" is the host's own.
    TEST_F(ObjectWalksTest, WhatARemovalDoesToTheMembersObjectsLeavesTheirRemovalWhole)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunCopyMember(role));
        const MemberWalkRow rows[] = {
            {"announces another of the member's", WalkAct::Announce, "host's later newcomer ", MemberAfter::Follows},
            {"removes one still to remove", WalkAct::RemoveLater, "host's later ", MemberAfter::Follows},
            {"removes one only the network holds", WalkAct::LetGoLater, "host's ", MemberAfter::Follows},
            {"clears the objects", WalkAct::ClearObjects, "", MemberAfter::NotTold},
            {"stops the layer", WalkAct::Stop, "", MemberAfter::Ends},
            {"gives the layer another world", WalkAct::NewWorld, "", MemberAfter::NotTold},
        };
        for (const MemberWalkRow& row : rows)
        {
            SCOPED_TRACE(row.what);
            const RowEnd end(*this);
            ASSERT_NO_FATAL_FAILURE(StartMember());
            ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return MemberId() != 0; }));
            const uint32_t memberId = MemberId();
            WalkObject* first = Announce("first", true, memberId);
            WalkObject* second = Announce("second", true, memberId);
            WalkObject* later = Announce("later", false, memberId);
            Announce("host's", true);
            ASSERT_TRUE(Converges()) << "before the walk";
            WalkObject* still = row.act == WalkAct::RemoveLater ? second : later;
            bool acted = false;
            first->onRemove = [&, first] {
                acted = true;
                Act(row.act, first, nullptr, still, memberId);
            };
            net.RemoveNetObjectsControlledBy(net.FindPlayer(memberId));
            EXPECT_TRUE(acted);
            EXPECT_EQ(HostNames(), row.held);
            CheckMember(row.member);
        }
    }

    struct LetGoWalkRow
    {
        const char* what;
        WalkAct act;
        const char* held;         // networked objects held after the walk
        const char* prototype;    // a prototype registered after it, or none
    };

    // The destructor of the first prototype let go of acts once while the
    // prototypes are cleared, as a level's end clears them.
    TEST_F(ObjectWalksTest, WhatAPrototypesDestructorDoesLeavesTheirClearingWhole)
    {
        const LetGoWalkRow rows[] = {
            {"registers a prototype", WalkAct::RegisterPrototype, "kept ", "late"},
            {"clears the prototypes", WalkAct::ClearPrototypes, "kept ", nullptr},
            {"announces an object", WalkAct::Announce, "kept newcomer ", nullptr},
            {"stops the layer", WalkAct::Stop, "", nullptr},
            {"gives the layer another world", WalkAct::NewWorld, "", nullptr},
        };
        for (const LetGoWalkRow& row : rows)
        {
            SCOPED_TRACE(row.what);
            const RowEnd end(*this);
            WalkObject* first = Register("first");
            Register("second");
            Register("third");
            Announce("kept", true);
            bool acted = false;
            first->onDestroy = [&] {
                acted = true;
                Act(row.act, nullptr, nullptr, nullptr);
            };
            net.ClearNetworkPrototypes();
            EXPECT_TRUE(acted);
            for (const char* name : {"first", "second", "third"})
                EXPECT_EQ(net.FindNetworkPrototype(name), nullptr) << name;
            if (row.prototype != nullptr)
            {
                EXPECT_NE(net.FindNetworkPrototype(row.prototype), nullptr);
            }
            EXPECT_EQ(HostNames(), row.held);
            // Nothing but the networked objects and what was registered
            // meanwhile is left.
            size_t prototypesLive = 0;
            for (WalkObject* object : world.Live())
                prototypesLive += object->inLayer ? 0 : 1;
            EXPECT_EQ(prototypesLive, row.prototype != nullptr ? 1u : 0u);
            // The layer goes on: a prototype of the same name is taken again.
            for (int i = 0; i < 3; ++i)
                Frame();
            if (net.GetWorld() == &world)
            {
                EXPECT_TRUE(net.AddBaseNetObject(AsWalk(world.Make("first", false)), "first"));
            }
        }
    }

    struct EndWalkRow
    {
        const char* what;
        WalkAct act;
        const char* heldAfterRemoval;   // what RemoveAllNetworkObjects leaves held
    };

    // The destructor of the first object let go of (held by the network
    // layer alone) acts once while the layer lets go of its objects: all of
    // them as it stops, or as a level ends (RemoveAllNetworkObjects). Its
    // stop lets go of what the destructors announce or register meanwhile
    // too; a level's end keeps what is announced for the next.
    TEST_F(ObjectWalksTest, WhatAnObjectsDestructorDoesLeavesTheLettingGoOfTheObjectsWhole)
    {
        const EndWalkRow rows[] = {
            {"announces an object", WalkAct::Announce, "newcomer "},
            {"registers a prototype", WalkAct::RegisterPrototype, ""},
            {"removes another", WalkAct::LetGoLater, ""},
            {"clears the objects", WalkAct::ClearObjects, ""},
            {"stops the layer", WalkAct::Stop, ""},
            {"gives the layer another world", WalkAct::NewWorld, ""},
        };
        enum class Walk
        {
            Stop,
            RemoveAll,
        };
        for (const Walk walk : {Walk::Stop, Walk::RemoveAll})
        {
            for (const EndWalkRow& row : rows)
            {
                SCOPED_TRACE(std::string(walk == Walk::Stop ? "the layer stops; " : "a level ends; ") + row.what);
                const RowEnd end(*this);
                Register("prototype");
                WalkObject* first = Announce("first", false);
                WalkObject* second = Announce("second", false);
                WalkObject* kept = Announce("kept", true);
                bool acted = false;
                first->onDestroy = [&, second] {
                    acted = true;
                    // Removing another finds it let go of already.
                    if (row.act == WalkAct::LetGoLater)
                    {
                        EXPECT_FALSE(net.SendRemoveObject(AsWalk(second)));
                    }
                    else
                        Act(row.act, nullptr, nullptr, nullptr);
                };
                if (walk == Walk::Stop)
                    EXPECT_TRUE(net.Shutdown());
                else
                    net.RemoveAllNetworkObjects();
                EXPECT_TRUE(acted);
                EXPECT_FALSE(world.IsLive(second));
                if (walk == Walk::Stop)
                {
                    // Nothing is held after a stop, and the layer's objects
                    // are local ones again.
                    EXPECT_FALSE(net.IsActive());
                    EXPECT_EQ(net.GetNetworkObjectCount(), 0u);
                    EXPECT_EQ(net.FindNetworkPrototype("prototype"), nullptr);
                    EXPECT_EQ(net.FindNetworkPrototype("late"), nullptr);
                    for (WalkObject* object : world.Live())
                    {
                        const std::string name(object->name.data(), object->name.size());
                        EXPECT_EQ(object->owner, nullptr) << name;
                        EXPECT_TRUE(object->inLayer) << name << " is held by nothing but the layer";
                    }
                    // A new session starts clean.
                    EXPECT_TRUE(net.Start(true, &Quiet, "walks", "", 5, 3, 60, FreePort(), 0));
                    EXPECT_TRUE(net.Host("host", 4, 3, 0.25f));
                    EXPECT_EQ(net.GetNetworkObjectCount(), 0u);
                }
                else
                {
                    EXPECT_FALSE(world.IsLive(kept)) << "queued for removal and let go of";
                    EXPECT_EQ(HostNames(), row.heldAfterRemoval);
                    if (row.act == WalkAct::RegisterPrototype)
                    {
                        EXPECT_NE(net.FindNetworkPrototype("late"), nullptr);
                    }
                }
                for (int i = 0; i < 3; ++i)
                    Frame();
            }
        }
    }
}

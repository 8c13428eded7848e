// A host game's networked object whose NetworkSyncSend, run as the host
// sends its objects' syncs, removes objects (one only the network layer
// holds, itself, one already synced), announces one, restarts the level,
// ends the network game or shuts the game down: the send stays whole, the
// next frames run, and the member's copies are the host's objects again (or
// the member's session ends with the host's). The host is a game in the
// test's process; the member a game in a process of its own, which tells the
// test what its copies are.

#include "ChildProcess.h"
#include "member_reports.h"
#include "net_member_support.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace NetTest;

    // "name@x,y" of each object, sorted and joined.
    std::string SyncedSummary(std::vector<std::string> described)
    {
        std::sort(described.begin(), described.end());
        std::string joined;
        for (const std::string& each : described)
            joined += each + ";";
        return joined;
    }

    std::string DescribeSynced(const Marrowgate::GameObject& object)
    {
        return Str(object.GetName()) + "@" + std::to_string(std::lround(object.GetPosition().x)) + "," +
               std::to_string(std::lround(object.GetPosition().y));
    }

    // ------------------------------------------------------------ the member

    // The copies of the host's objects the member's level holds.
    std::string MemberCopies(Marrowgate::Game& game)
    {
        std::vector<std::string> copies;
        Marrowgate::Level* level = game.GetCurrentLevel();
        Marrowgate::Layer::ObjectList list;
        for (uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i)
        {
            level->GetLayer(i)->ListGameObjects(list);
            for (Marrowgate::GameObject* object : list)
            {
                if (game.GetNetworkEngine()->HoldsNetworkObject(object))
                    copies.push_back(DescribeSynced(*object));
            }
        }
        return SyncedSummary(std::move(copies));
    }

    // Joins the host at that port (its role) and reports its copies
    // whenever they change, until its session ends.
    std::string RunSyncMember(const std::string& role)
    {
        return RunReportingMember(2, 0, std::stoi(role), MemberCopies, 600000.0, "-");
    }

    // -------------------------------------------------------------- the host

    // The host's networked objects, each listed while it lives, so that
    // the test reads those only the network layer holds without holding
    // them itself.
    class SyncedBox;
    std::vector<SyncedBox*> syncedBoxes;

    class SyncedBox : public Marrowgate::GameObject
    {
    public:
        explicit SyncedBox(const char* objectName)
        {
            SetName(objectName);
            SetNetworkName(PrototypeName);
            syncedBoxes.push_back(this);
        }
        ~SyncedBox() override { std::erase(syncedBoxes, this); }

        void NetworkSyncSend(Core::File& stream) override
        {
            Marrowgate::GameObject::NetworkSyncSend(stream);
            if (std::function<void()> run = std::exchange(act, nullptr))
                run();
        }

        // Runs once, as the object's sync is written.
        std::function<void()> act;
    };

    enum class SyncAct
    {
        RemoveItself,
        RemoveLoose,
        RemoveSynced,
        Announce,
        RestartLevel,
        EndNetworkGame,
        ShutDown,
    };

    class SyncWalkTest : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            // "earlier" is in the level from its start, synced before the
            // actor; the actor and "loose" are held by the network layer
            // alone; "last" is in the level and synced after them.
            factory.build = [this](Marrowgate::Level& level, uint32_t) { earlier = AddToLevel(level, "earlier"); };
        }

        void TearDown() override
        {
            reports.Stop();
            if (host)
                host->Shutdown();
            host.reset();
            EXPECT_TRUE(syncedBoxes.empty()) << "networked objects never let go of";
        }

        SyncedBox* AddToLevel(Marrowgate::Level& level, const char* name)
        {
            Core::SmartPtr<SyncedBox> box = new SyncedBox(name);
            EXPECT_TRUE(level.GetLayer(1)->AddGameObject(box.Get(), true)) << name;
            return box.Get();
        }

        // An object the host announces and nothing but its network layer
        // holds.
        SyncedBox* Loose(const char* name)
        {
            Core::SmartPtr<SyncedBox> box = new SyncedBox(name);
            EXPECT_TRUE(host->GetNetworkEngine()->SendCreateObject(box.Get(), 1, nullptr)) << name;
            return box.Get();
        }

        void Host()
        {
            host = std::make_unique<TestGame>(&factory);
            ASSERT_NO_FATAL_FAILURE(StartHosting(*host));
            actor = Loose("actor");
            Loose("loose");
            AddToLevel(*host->GetCurrentLevel(), "last");
            host->Step();
            ASSERT_TRUE(reports.Start(std::to_string(host->GetNetworkEngine()->GetServerAddress().GetPort())));
        }

        std::string HostObjects() const
        {
            std::vector<std::string> held;
            Marrowgate::MarrowNet* net = host->GetNetworkEngine();
            for (SyncedBox* box : syncedBoxes)
            {
                if (net != nullptr && net->HoldsNetworkObject(box))
                    held.push_back(DescribeSynced(*box));
            }
            return SyncedSummary(std::move(held));
        }

        void Frame()
        {
            host->Step();
            reports.Read();
        }

        // Every networked object of the host moves on.
        void Move()
        {
            for (SyncedBox* box : syncedBoxes)
                box->SetPosition(box->GetPosition() + Math::Vector2D(3.0f, 2.0f));
        }

        // Host frames until the member's copies are the host's objects (some)
        // and still are a few frames later.
        ::testing::AssertionResult Converges()
        {
            return reports.SettlesOn([this] { Frame(); }, [this] { return HostObjects(); }, 20, WaitLimitMs,
                                     EmptyReport::NeverMatches);
        }

        void Act(SyncAct act)
        {
            Marrowgate::MarrowNet* net = host->GetNetworkEngine();
            switch (act)
            {
            case SyncAct::RemoveItself:
                EXPECT_TRUE(net->SendRemoveObject(actor));
                break;
            case SyncAct::RemoveLoose:
                EXPECT_TRUE(net->SendRemoveObject(FindBox("loose")));
                break;
            case SyncAct::RemoveSynced:
                EXPECT_TRUE(host->GetCurrentLevel()->GetLayer(1)->RemoveGameObject(earlier));
                break;
            case SyncAct::Announce:
                AddToLevel(*host->GetCurrentLevel(), "newcomer");
                break;
            case SyncAct::RestartLevel:
                host->RestartLevel();
                break;
            case SyncAct::EndNetworkGame:
                EXPECT_TRUE(host->NetworkShutdown());
                break;
            case SyncAct::ShutDown:
                host->Shutdown();
                break;
            }
        }

        static SyncedBox* FindBox(const char* name)
        {
            for (SyncedBox* box : syncedBoxes)
            {
                if (box->GetName() == name)
                    return box;
            }
            return nullptr;
        }

        NetLevels factory{2};
        std::unique_ptr<TestGame> host;
        MemberReports reports;
        SyncedBox* earlier = nullptr;
        SyncedBox* actor = nullptr;
    };

    TEST_F(SyncWalkTest, WhatAnObjectsSyncDoesToTheHostsObjectsLeavesTheSendWhole)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunSyncMember(role));
        struct Row
        {
            const char* what;
            SyncAct act;
            const char* held;   // the names the host holds as networked after the send
            bool memberFollows;  // else the member's session ends with the host's
        };
        const Row rows[] = {
            {"removes itself", SyncAct::RemoveItself, "earlier last loose", true},
            {"removes one only the network holds", SyncAct::RemoveLoose, "actor earlier last", true},
            {"removes one already synced", SyncAct::RemoveSynced, "actor last loose", true},
            {"announces an object", SyncAct::Announce, "actor earlier last loose newcomer", true},
            {"restarts the level", SyncAct::RestartLevel, "actor earlier last loose", true},
            {"ends the network game", SyncAct::EndNetworkGame, "", false},
            {"shuts the game down", SyncAct::ShutDown, "", false},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            ASSERT_NO_FATAL_FAILURE(Host());
            ASSERT_TRUE(Converges()) << "before the send";
            bool acted = false;
            actor->act = [&] {
                acted = true;
                Act(row.act);
            };
            Move();
            ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return acted; }));
            std::vector<std::string> names;
            Marrowgate::MarrowNet* net = host->GetNetworkEngine();
            for (SyncedBox* box : syncedBoxes)
            {
                if (net != nullptr && net->HoldsNetworkObject(box))
                    names.push_back(Str(box->GetName()));
            }
            std::sort(names.begin(), names.end());
            std::string held;
            for (const std::string& name : names)
                held += (held.empty() ? "" : " ") + name;
            EXPECT_EQ(held, row.held);
            if (row.memberFollows)
            {
                for (int i = 0; i < 3; ++i)
                    Frame();
                Move();
                EXPECT_TRUE(Converges()) << "after the send";
                EXPECT_TRUE(host->IsNetworkGame());
            }
            else
            {
                EXPECT_TRUE(reports.EndedWell());
                EXPECT_FALSE(host->IsNetworkGame());
                if (row.act == SyncAct::ShutDown)
                {
                    EXPECT_EQ(host->GetNetworkEngine(), nullptr) << "the game has ended";
                }
                else
                {
                    for (int i = 0; i < 5; ++i)
                        host->Step();
                    EXPECT_NE(host->GetCurrentLevel(), nullptr) << "the game plays on";
                }
            }
            TearDown();
        }
    }
}

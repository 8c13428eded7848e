// A member follows an honest host through its level changes: whatever the
// host does (a switch, a switch back, two in a frame, a restart of the same
// level, objects made in the frame of a switch or at once after it, a
// member joining while it switches), the member's copies come to be the
// host's networked objects, none twice and none the host no longer has.
// The host is a game in the test's process; the member a game in a process
// of its own, which tells the test what its level holds.

#include "ChildProcess.h"
#include "member_reports.h"
#include "net_member_support.h"

#include <functional>
#include <memory>
#include <sstream>

namespace
{
    using namespace GameTest;
    using namespace NetTest;

    constexpr const char* NetPrefix = "net-";

    // What a game's level holds of the host's objects: the level's name,
    // the names of its objects named so (sorted), and how many networked
    // objects its network layer holds.
    std::string Summary(Marrowgate::Game& game)
    {
        std::ostringstream out;
        out << (game.GetCurrentLevel() != nullptr ? Str(game.GetCurrentLevel()->GetName()) : std::string()) << "|";
        for (const std::string& name : NamesInLevel(game, NetPrefix))
            out << name << ",";
        out << "|" << game.GetNetworkEngine()->GetNetworkObjectCount();
        return out.str();
    }

    // ------------------------------------------------------------ the member

    // Starts on its level of that index, joins the host at that port and
    // reports its summary whenever it changes, until the session ends (the
    // host's, which ends with the test; the limit only ends a member whose
    // host never lets it go). Its role: "<port> <level>".
    std::string RunMember(const std::string& role)
    {
        std::istringstream words(role);
        int port = 0;
        uint32_t start = 0;
        words >> port >> start;
        return RunReportingMember(4, start, port, Summary, TestSupport::ChildTimeLimitMs);
    }

    // -------------------------------------------------------------- the host

    // Its inFrame runs after the frame's level switch.
    class HostGame : public FrameHookGame
    {
    public:
        using FrameHookGame::FrameHookGame;
        void OnPlayerJoined(Marrowgate::MarrowPlayer* player) override
        {
            if (!player->IsLocal() && onJoin)
                onJoin();
        }
        std::function<void()> onJoin;
    };

    class LevelChangesTest : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            // Level i starts with its objects: 2, 3, 1 and none.
            factory.build = [this](Marrowgate::Level& level, uint32_t index) {
                const uint32_t counts[] = {2, 3, 1, 0};
                for (uint32_t i = 0; i < counts[index]; ++i)
                    Add(level);
            };
        }

        void TearDown() override
        {
            reports.Stop();
            if (host)
                host->Shutdown();
            host.reset();
        }

        // A networked object of a name of its own in the level's middle
        // layer.
        Marrowgate::GameObject* Add(Marrowgate::Level& level)
        {
            Core::SmartPtr<Marrowgate::GameObject> object = new Marrowgate::GameObject();
            object->SetName((NetPrefix + std::to_string(++made)).c_str());
            object->SetNetworkName(PrototypeName);
            EXPECT_TRUE(level.GetLayer(1)->AddGameObject(object.Get(), true));
            return object.Get();
        }

        void Host()
        {
            host = std::make_unique<HostGame>(&factory);
            ASSERT_NO_FATAL_FAILURE(StartHosting(*host));
        }

        // A member that starts on its level of that index.
        void StartMember(uint32_t level)
        {
            const int port = host->GetNetworkEngine()->GetServerAddress().GetPort();
            ASSERT_TRUE(reports.Start(std::to_string(port) + " " + std::to_string(level)));
        }

        // One host frame, and what the member has told since.
        void Frame()
        {
            host->Step();
            reports.Read();
        }

        // Host frames until the member's report is the host's own, and
        // still is after a further few frames.
        ::testing::AssertionResult Converges()
        {
            return reports.SettlesOn([this] { Frame(); }, [this] { return Summary(*host); }, 30, WaitLimitMs);
        }

        Marrowgate::Level& Level() { return *host->GetCurrentLevel(); }

        // Runs act in each of the host's next frames, count of them.
        void InFrames(int count, const std::function<void()>& act)
        {
            if (count > 0)
                host->inFrame = [this, count, act] {
                    act();
                    InFrames(count - 1, act);
                };
        }

        NetLevels factory{4};
        std::unique_ptr<HostGame> host;
        MemberReports reports;
        uint32_t made = 0;
    };

    TEST_F(LevelChangesTest, TheMembersCopiesFollowTheHostsLevelChanges)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunMember(role));
        ASSERT_NO_FATAL_FAILURE(Host());
        ASSERT_NO_FATAL_FAILURE(StartMember(3));
        ASSERT_TRUE(Converges()) << "after the join";

        struct Change
        {
            const char* what;
            std::function<void()> act;
        };
        const Change changes[] = {
            {"a switch", [&] { host->GoToLevel(1); }},
            {"a switch back", [&] { host->GoToLevel(0); }},
            {"a switch and a switch back in the next frame",
             [&] {
                 host->GoToLevel(2);
                 host->inFrame = [&] { host->GoToLevel(0); };
             }},
            {"two switches in one frame",
             [&] {
                 host->GoToLevel(1);
                 host->GoToLevel(2);
             }},
            {"a restart of the same level", [&] { host->RestartLevel(); }},
            {"restarts in three frames in a row",
             [&] {
                 host->RestartLevel();
                 host->inFrame = [&] {
                     host->RestartLevel();
                     host->inFrame = [&] { host->RestartLevel(); };
                 };
             }},
            {"objects made in the frame of a switch",
             [&] {
                 host->inFrame = [&] {
                     host->GoToLevel(0);
                     Add(Level());
                     Add(Level());
                 };
             }},
            {"objects made and removed at once after a switch",
             [&] {
                 host->GoToLevel(1);
                 host->inFrame = [&] {
                     Add(Level());
                     Marrowgate::GameObject* gone = Add(Level());
                     Level().GetLayer(1)->RemoveGameObject(gone);
                 };
             }},
            {"objects made in each of the frames after a switch",
             [&] {
                 host->GoToLevel(2);
                 InFrames(10, [&] { Add(Level()); });
             }},
            {"objects made in the frame of a restart",
             [&] {
                 host->inFrame = [&] {
                     host->RestartLevel();
                     Add(Level());
                 };
             }},
            {"a level without objects", [&] { host->GoToLevel(3); }},
            {"an object made later in it", [&] { Add(Level()); }},
        };
        for (const Change& change : changes)
        {
            SCOPED_TRACE(change.what);
            change.act();
            EXPECT_TRUE(Converges());
        }
    }

    TEST_F(LevelChangesTest, AMemberThatJoinsWhileTheHostSwitchesFollowsIt)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunMember(role));
        ASSERT_NO_FATAL_FAILURE(Host());
        struct Round
        {
            const char* what;
            uint32_t hostLevel;    // the host's level as the member joins
            uint32_t memberLevel;  // the member's own level before it joins
            std::function<void()> onJoin;
        };
        const Round rounds[] = {
            {"a restart of the member's own level in the frame it is admitted", 0, 0,
             [&] { host->RestartLevel(); }},
            {"a switch to the member's own level in the frame it is admitted", 1, 0, [&] { host->GoToLevel(0); }},
            {"a switch away from the member's own level in the frame it is admitted", 0, 0,
             [&] { host->GoToLevel(1); }},
            {"a switch in the next frame", 1, 0, [&] { host->inFrame = [&] { host->GoToLevel(2); }; }},
            {"switches in three frames in a row", 2, 0,
             [&] {
                 host->GoToLevel(0);
                 host->inFrame = [&] {
                     host->GoToLevel(1);
                     host->inFrame = [&] { host->GoToLevel(0); };
                 };
             }},
        };
        // A fatal failure ends its round alone.
        const auto play = [&](const Round& round) {
            if (host->GetCurrentLevelIndex() != round.hostLevel)
            {
                host->GoToLevel(round.hostLevel);
                host->Step();
            }
            host->onJoin = round.onJoin;
            ASSERT_NO_FATAL_FAILURE(StartMember(round.memberLevel));
            EXPECT_TRUE(Converges());
        };
        for (const Round& round : rounds)
        {
            SCOPED_TRACE(round.what);
            play(round);
            host->onJoin = nullptr;
            // The member leaves; the next one joins the same host.
            reports.Stop();
            EXPECT_TRUE(PumpUntil([&] { host->Step(); },
                                  [&] { return host->GetNetworkEngine()->GetAllPlayers()->GetMembers().size() == 1; }));
        }
    }
}

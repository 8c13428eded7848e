// What a host holds reaches its member whatever its length within the
// bounds: a full state just under one frame, just over it, and as long as a
// member takes (4,096 objects whose entries fill the copies' bytes), on
// joining and after a level switch, while the host removes and makes objects
// as it is sent, or as its records are written; syncs longer than a
// datagram. A full state past what a member takes is refused aloud on both
// sides, and the member leaves. The
// host is a game in the test's process; the member a game in a process of
// its own, which tells the test what its level holds.

#include "ChildProcess.h"
#include "member_reports.h"
#include "net_member_support.h"

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>

namespace
{
    using namespace GameTest;
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr const char* LongPrefix = "net-";

    uint64_t NameDigest(const char* bytes, size_t size, uint64_t hash = 14695981039346656037ull)
    {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<uint8_t>(bytes[i])) * 1099511628211ull;
        return hash;
    }

    // What a game's level holds of the host's objects: the level's name, how
    // many objects are named so, a digest of their names (the start and the
    // length of each) and whole positions, and how many networked objects
    // its network layer holds. Cheap at thousands of long names.
    std::string HeldSummary(Marrowgate::Game& game)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        size_t count = 0;
        uint64_t digest = 0;
        Marrowgate::Layer::ObjectList list;
        for (uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i)
        {
            level->GetLayer(i)->ListGameObjects(list);
            for (Marrowgate::GameObject* object : list)
            {
                const Core::String& name = object->GetName();
                if (name.size() < 4 || std::string(name.data(), 4) != LongPrefix)
                    continue;
                ++count;
                std::ostringstream what;
                what << std::string(name.data(), std::min<size_t>(name.size(), 48)) << "|" << name.size() << "|"
                     << std::lround(object->GetPosition().x) << "," << std::lround(object->GetPosition().y);
                const std::string text = what.str();
                // A sum, so that the order the level lists them in tells nothing.
                digest += NameDigest(text.data(), text.size());
            }
        }
        std::ostringstream out;
        out << (level != nullptr ? Str(level->GetName()) : std::string()) << "|" << count << "|" << digest << "|"
            << game.GetNetworkEngine()->GetNetworkObjectCount();
        return out.str();
    }

    // ------------------------------------------------------------ the member

    // Joins the host at that port (its role) and reports its summary
    // whenever it changes, until the session ends.
    std::string RunLongMember(const std::string& role)
    {
        return RunReportingMember(2, 0, std::stoi(role), HeldSummary, 600000.0);
    }

    // -------------------------------------------------------------- the host

    // The entry of one object in a full state: its layer, its network name
    // and its record, which grows with its name.
    size_t EntryLength(size_t nameLength)
    {
        Marrowgate::NetworkFile file;
        WriteEntry(file, std::string(nameLength, 'n'), 1);
        return file.GetSize();
    }

    // A networked object whose record, once armed, runs the game's code
    // as it is written.
    class ActingRecord : public Marrowgate::GameObject
    {
    public:
        void NetworkSave(Core::File& stream) override
        {
            Marrowgate::GameObject::NetworkSave(stream);
            if (std::function<void()> run = std::exchange(act, nullptr))
                run();
        }
        std::function<void()> act;
    };

    class LongStatesTest : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            factory.build = [this](Marrowgate::Level& level, uint32_t) {
                for (size_t length : lengths)
                    Add(level, length);
            };
        }

        void TearDown() override
        {
            reports.Stop();
            if (host)
                host->Shutdown();
            host.reset();
        }

        // Name lengths that make a full state of that many bytes from that
        // many objects, each entry as long as the others but the last.
        void StateOf(size_t objects, size_t bytes)
        {
            const size_t base = EntryLength(100) - 100;
            ASSERT_EQ(EntryLength(300), base + 300);
            const size_t entries = bytes - sizeof(uint32_t);
            const size_t each = entries / objects;
            ASSERT_GT(each, base + 24);
            lengths.assign(objects, each - base);
            lengths.back() += entries - each * objects;
        }

        // A networked object named to that length in the level's middle
        // layer, or null when the host refuses it.
        Marrowgate::GameObject* Add(Marrowgate::Level& level, size_t nameLength)
        {
            std::string name = LongPrefix + std::to_string(++made) + "-";
            name.resize(std::max(nameLength, name.size()), 'x');
            Core::SmartPtr<Marrowgate::GameObject> object = new Marrowgate::GameObject();
            object->SetName(Core::String(name.data(), name.size()));
            object->SetNetworkName(PrototypeName);
            object->SetPosition(Math::Point2D(static_cast<float>(made % 97), static_cast<float>(made % 89)));
            if (!level.GetLayer(1)->AddGameObject(object.Get(), true))
                return nullptr;
            return object.Get();
        }

        void Host()
        {
            host = std::make_unique<FrameHookGame>(&factory);
            ASSERT_NO_FATAL_FAILURE(StartHosting(*host));
        }

        void StartMember()
        {
            const int port = host->GetNetworkEngine()->GetServerAddress().GetPort();
            ASSERT_TRUE(reports.Start(std::to_string(port)));
        }

        void Frame()
        {
            host->Step();
            reports.Read();
        }

        // Host frames until the member's report is the host's own and still
        // is a few frames later. A member on a machine ten times slower
        // takes a full state at the bound well within the limit.
        ::testing::AssertionResult Converges()
        {
            return reports.SettlesOn([this] { Frame(); }, [this] { return HeldSummary(*host); }, 30, 300000.0);
        }

        // In each of the next frames, the host's oldest networked object
        // goes and a new one of its length comes.
        void Churn(int frames)
        {
            if (frames <= 0)
                return;
            host->inFrame = [this, frames] {
                Marrowgate::Level& level = *host->GetCurrentLevel();
                Marrowgate::Layer::ObjectList list;
                level.GetLayer(1)->ListGameObjects(list);
                for (Marrowgate::GameObject* object : list)
                {
                    if (object->GetNetworkOwner() == nullptr)
                        continue;
                    const size_t length = object->GetName().size();
                    ASSERT_TRUE(level.GetLayer(1)->RemoveGameObject(object));
                    ASSERT_NE(Add(level, length), nullptr);
                    break;
                }
                Churn(frames - 1);
            };
        }

        // A host of that many objects in a full state of that many bytes,
        // a member that joins it, objects that go and come, and a level
        // switch after which the member asks anew: objects go and come
        // while its full state is on its way.
        void JoinAndSwitch(size_t objects, size_t bytes)
        {
            ASSERT_NO_FATAL_FAILURE(StateOf(objects, bytes));
            ASSERT_NO_FATAL_FAILURE(Host());
            ASSERT_EQ(host->GetNetworkEngine()->GetNetworkObjectCount(), objects);
            ASSERT_NO_FATAL_FAILURE(StartMember());
            EXPECT_TRUE(Converges()) << "after the join";
            Churn(5);
            EXPECT_TRUE(Converges()) << "after objects went and came";
            host->GoToLevel(1);
            host->Step();
            Churn(60);
            EXPECT_TRUE(Converges()) << "after a level switch";
            reports.Stop();
            host->Shutdown();
            host.reset();
        }

        NetLevels factory{2};
        std::vector<size_t> lengths;
        std::unique_ptr<FrameHookGame> host;
        MemberReports reports;
        size_t made = 0;
    };

    TEST_F(LongStatesTest, AMemberTakesAFullStateJustUnderAndJustOverOneFrameOnJoiningAndAfterASwitch)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunLongMember(role));
        for (size_t bytes : {MarrowNet::MaxFramePayload, MarrowNet::MaxFramePayload + 1})
        {
            SCOPED_TRACE(std::to_string(bytes) + " bytes");
            ASSERT_NO_FATAL_FAILURE(JoinAndSwitch(1000, bytes));
        }
    }

    TEST_F(LongStatesTest, AMemberTakesAFullStateAsLongAsItTakesOfTheMostObjectsOnJoiningAndAfterASwitch)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunLongMember(role));
        ASSERT_NO_FATAL_FAILURE(JoinAndSwitch(MarrowNet::MaxNetworkObjects, MarrowNet::MaxLongMessageBytes));
    }

    TEST_F(LongStatesTest, AFullStatePastWhatAMemberTakesIsRefusedAloudAndTheMemberLeaves)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunLongMember(role));
        ASSERT_NO_FATAL_FAILURE(StateOf(MarrowNet::MaxNetworkObjects, MarrowNet::MaxLongMessageBytes + 1));
        ASSERT_NO_FATAL_FAILURE(Host());
        ASSERT_EQ(host->GetNetworkEngine()->GetNetworkObjectCount(), MarrowNet::MaxNetworkObjects);
        testing::internal::CaptureStderr();
        ASSERT_NO_FATAL_FAILURE(StartMember());
        // The member joins, is refused its full state and leaves; the host
        // lets it go.
        const bool joinedAndLeft = PumpUntil(
            [&] { Frame(); },
            [&] {
                return !reports.Latest().empty() &&
                       host->GetNetworkEngine()->GetAllPlayers()->GetMembers().size() == 1;
            },
            300000);
        const std::string hostErrors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(joinedAndLeft) << reports.Output();
        EXPECT_TRUE(reports.EndedWell(300000));
        EXPECT_NE(reports.Output(std::string::npos).find("the game leaves the session"), std::string::npos)
            << reports.Output();
        EXPECT_NE(hostErrors.find("is told so and let go"), std::string::npos) << hostErrors.substr(0, 4000);
        EXPECT_TRUE(host->IsNetworkGame()) << "the host plays on";
    }

    // The joining member's full state is written while a record removes
    // objects written before it, after it or itself, and announces a new
    // one: what it removes is left out, what it announces follows.
    TEST_F(LongStatesTest, WhatARecordRemovesOrAnnouncesAsTheFullStateIsWrittenReachesTheMemberAfterIt)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunLongMember(role));
        struct Row
        {
            const char* what;
            bool removeEarlier;
            bool removeLater;
            bool removeItself;
            bool announce;
        };
        const Row rows[] = {
            {"removes one written before it and one after it, announces one", true, true, false, true},
            {"removes itself", false, false, true, false},
        };
        const auto play = [&](const Row& row) {
            lengths = {200, 200};
            ASSERT_NO_FATAL_FAILURE(Host());
            Marrowgate::Level& level = *host->GetCurrentLevel();
            Marrowgate::Layer::ObjectList built;
            level.GetLayer(1)->ListGameObjects(built);
            Marrowgate::GameObject* earlier = nullptr;
            for (Marrowgate::GameObject* object : built)
                earlier = earlier == nullptr && object->GetNetworkOwner() != nullptr ? object : earlier;
            ASSERT_NE(earlier, nullptr);
            Core::SmartPtr<ActingRecord> actor = new ActingRecord();
            actor->SetName(Core::String(LongPrefix) + "actor");
            actor->SetNetworkName(PrototypeName);
            ASSERT_TRUE(level.GetLayer(1)->AddGameObject(actor.Get(), true));
            Marrowgate::GameObject* later = Add(level, 200);
            ASSERT_NE(later, nullptr);
            host->Step();
            actor->act = [&] {
                Marrowgate::Layer& layer = *level.GetLayer(1);
                const bool removed = (!row.removeEarlier || layer.RemoveGameObject(earlier)) &&
                                     (!row.removeLater || layer.RemoveGameObject(later)) &&
                                     (!row.removeItself || layer.RemoveGameObject(actor.Get()));
                EXPECT_TRUE(removed);
                EXPECT_TRUE(!row.announce || Add(level, 300) != nullptr);
            };
            ASSERT_NO_FATAL_FAILURE(StartMember());
            EXPECT_TRUE(Converges());
            EXPECT_EQ(actor->act, nullptr) << "the record acted as the member's state was written";
            reports.Stop();
            host->Shutdown();
            host.reset();
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            play(row);
        }
    }

    TEST_F(LongStatesTest, SyncsLongerThanADatagramFollowAndOnesLongerThanAFrameAreRefusedAloudOnce)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(RunLongMember(role));
        lengths = {70000, 70000, 70000, 20, 20, 20};
        ASSERT_NO_FATAL_FAILURE(Host());
        ASSERT_NO_FATAL_FAILURE(StartMember());
        EXPECT_TRUE(Converges()) << "after the join";

        const auto moveAll = [&](int frames) {
            for (int i = 0; i < frames; ++i)
            {
                Marrowgate::Layer::ObjectList list;
                host->GetCurrentLevel()->GetLayer(1)->ListGameObjects(list);
                for (Marrowgate::GameObject* object : list)
                {
                    if (object->GetName().size() < MarrowNet::MaxFramePayload)
                        object->SetPosition(object->GetPosition() + Math::Vector2D(3.0f, 1.0f));
                }
                Frame();
            }
        };
        moveAll(90);
        EXPECT_TRUE(Converges()) << "after the objects moved";

        // An object whose creation goes in parts and whose sync no frame
        // holds: it comes, stays where it came, and its sync is refused
        // with one line however often it is made.
        testing::internal::CaptureStderr();
        ASSERT_NE(Add(*host->GetCurrentLevel(), MarrowNet::MaxFramePayload + 1000), nullptr);
        const bool converged = Converges();
        moveAll(30);
        const bool convergedAgain = Converges();
        const std::string hostErrors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(converged) << "after the long object came";
        EXPECT_TRUE(convergedAgain) << "after the others moved again";
        size_t lines = 0;
        for (size_t at = hostErrors.find("sync of"); at != std::string::npos; at = hostErrors.find("sync of", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << hostErrors.substr(0, 4000);
    }
}

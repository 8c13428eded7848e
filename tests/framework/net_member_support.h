#pragma once

// A game that joins a host, for the tests of what a member takes from its
// host: levels that register the network prototype "box" (a plain game
// object) at every start, a host game (one that runs a hook in its next
// frame, if need be) and a member game in a process of its own that reports
// what it holds, the member's copies as its level holds them, and the
// records a host sends, built field by field.

#include "game_test_fixture.h"
#include "member_reports.h"
#include "net_test_support.h"

#include "Marrowgate_NetworkSeam.h"
#include "Network_MarrowNet.h"
#include "Network_Messages.h"
#include "Network_NetworkFile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace GameTest
{
    inline const char* const PrototypeName = "box";

    // Joins the host at that address. A join waits a fixed time for its
    // answer, and a host in the test's process that runs long frames (many
    // objects, under a sanitizer, on a loaded machine) may answer after it:
    // the member asks again until it has joined or WaitLimitMs has passed.
    inline bool JoinHost(Marrowgate::MarrowNet& net, const Network::SocketAddress& host)
    {
        const double deadline = Core::GetTime() + NetTest::WaitLimitMs;
        while (!net.Join("member", host, ""))
        {
            if (Core::GetTime() > deadline)
                return false;
        }
        return true;
    }

    // Levels as TestFactory's, each of which registers the prototype "box"
    // with the game's network layer when it starts; on a server a level
    // also makes the networked objects its builder is asked for.
    class NetLevels : public TestFactory
    {
    public:
        explicit NetLevels(uint32_t levels = 3) : TestFactory(levels) {}

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            Marrowgate::Level* level = TestFactory::CreateLevel(index);
            Marrowgate::Game* game = Marrowgate::Game::GetInstance();
            Marrowgate::MarrowNet* net = game != nullptr ? game->GetNetworkEngine() : nullptr;
            if (level == nullptr || net == nullptr)
                return level;
            Core::SmartPtr<Marrowgate::GameObject> prototype = new Marrowgate::GameObject();
            prototype->SetName(PrototypeName);
            net->AddBaseNetObject(prototype.Get(), PrototypeName);
            if (build && net->IsNetworkGame() && net->IsServer())
                build(*level, index);
            return level;
        }

        // The networked objects a level starts with, on a server.
        std::function<void(Marrowgate::Level&, uint32_t)> build;
    };

    // A game that runs a hook in its next frame's update, once: the hook is
    // let go of before it runs, so that it may set the next one.
    class FrameHookGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        void OnUpdate(float dt) override
        {
            TestGame::OnUpdate(dt);
            if (std::function<void()> run = std::exchange(inFrame, nullptr))
                run();
        }
        std::function<void()> inFrame;
    };

    // Starts the game as the host of a network game of "levels" on the
    // loopback address. Its first level was built before it hosted: it
    // starts again as a network game's.
    inline void StartHosting(TestGame& game)
    {
        game.Start();
        game.GetNetworkEngine()->SetHostAddress(NetTest::Loopback);
        ASSERT_TRUE(game.NetworkStart("levels"));
        ASSERT_TRUE(game.HostNetworkGame("levels", "session", "", 4));
        game.RestartLevel();
        game.Step();
    }

    // In a member's process (TestSupport::ChildRole): a game of that many
    // levels (NetLevels) that starts on its level of that index, joins the
    // host at that port and reports the summary of what it holds whenever
    // it changes, until its session ends (at most limitMs, with told as
    // ReportUntilSessionEnds takes it). Its verdict: "ended", or that it
    // did not join.
    inline std::string RunReportingMember(uint32_t levels, uint32_t startLevel, int port,
                                          const std::function<std::string(Marrowgate::Game&)>& summary,
                                          double limitMs, const std::string& told = std::string())
    {
        NetLevels factory(levels);
        TestGame game(&factory, startLevel);
        game.Start();
        Marrowgate::MarrowNet* net = game.GetNetworkEngine();
        net->SetHostAddress(NetTest::Loopback);
        if (!game.NetworkStart("levels") || !JoinHost(*net, NetTest::Address(port)))
            return "the member did not join";
        NetTest::ReportUntilSessionEnds([&] { return game.IsNetworkGame(); }, [&] { game.Step(); },
                                        [&] { return summary(game); }, limitMs, told);
        game.Shutdown();
        return "ended";
    }

    // The objects of the game's current level (committed ones) whose names
    // start so, sorted by name.
    inline std::vector<std::string> NamesInLevel(Marrowgate::Game& game, const std::string& prefix)
    {
        std::vector<std::string> names;
        Marrowgate::Level* level = game.GetCurrentLevel();
        if (level == nullptr)
            return names;
        Marrowgate::Layer::ObjectList list;
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
        {
            level->GetLayer(i)->ListGameObjects(list);
            for (Marrowgate::GameObject* object : list)
            {
                const std::string name = Str(object->GetName());
                if (name.compare(0, prefix.size(), prefix) == 0)
                    names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The copies of a host's objects the current level holds (committed or
    // queued): objects with a network identity.
    inline std::vector<Marrowgate::GameObject*> CopiesInLevel(Marrowgate::Game& game)
    {
        std::vector<Marrowgate::GameObject*> copies;
        Marrowgate::Level::ObjectList held;
        if (game.GetCurrentLevel() != nullptr)
            game.GetCurrentLevel()->GetHeldGameObjects(held);
        for (Marrowgate::GameObject* object : held)
        {
            if (object->GetNetworkOwner() != nullptr)
                copies.push_back(object);
        }
        return copies;
    }

    // A game object whose network record names a started script.
    class RecordSource : public Marrowgate::GameObject
    {
    public:
        RecordSource(const std::string& objectName, uint32_t objectId, const std::string& script)
        {
            SetName(objectName.c_str());
            SetNetworkOwner(Marrowgate::NetworkSeam::MakeOwner(1, objectId));
            if (!script.empty())
            {
                hasScript = 1;
                scriptStarted = 1;
                scriptName = Core::String(script.data(), script.size());
            }
        }
    };

    // One object entry of a create or a full state: layer 1, the prototype's
    // name, and the record of an object of that name and id owned by the
    // host (player 1), naming the script when one is given.
    inline void WriteEntry(Marrowgate::NetworkFile& file, const std::string& objectName, uint32_t objectId,
                           const std::string& script = std::string())
    {
        file.WriteValue(uint32_t{1});
        Marrowgate::NetworkFile::WriteString(file, PrototypeName);
        RecordSource source(objectName, objectId, script);
        source.NetworkSave(file);
    }

    inline Network::Frame FileFrame(int32_t kind, const Marrowgate::NetworkFile& file)
    {
        return Network::BuildFrame(kind, file.GetData(), static_cast<uint32_t>(file.GetSize()));
    }

    inline Network::Frame CreateFrame(const std::string& objectName, uint32_t objectId,
                                      const std::string& script = std::string())
    {
        Marrowgate::NetworkFile file;
        WriteEntry(file, objectName, objectId, script);
        return FileFrame(Marrowgate::WireCreateObject, file);
    }

    struct EntrySpec
    {
        EntrySpec(std::string objectName, uint32_t objectId, std::string scriptName = std::string())
            : name(std::move(objectName)), id(objectId), script(std::move(scriptName))
        {
        }
        std::string name;
        uint32_t id = 0;
        std::string script;
    };

    inline Network::Frame FullStateFrame(const std::vector<EntrySpec>& entries)
    {
        Marrowgate::NetworkFile file;
        file.WriteValue(static_cast<uint32_t>(entries.size()));
        for (const EntrySpec& entry : entries)
            WriteEntry(file, entry.name, entry.id, entry.script);
        return FileFrame(Marrowgate::WireFullState, file);
    }

    // A sync of the object of that id: its name, and the script it names
    // as started (none when empty).
    inline Network::Frame SyncFrame(const std::string& objectName, uint32_t objectId,
                                    const std::string& script = std::string())
    {
        Marrowgate::NetworkFile file;
        file.WriteValue(uint32_t{1});
        file.WriteValue(uint32_t{1});
        file.WriteValue(objectId);
        RecordSource source(objectName, objectId, script);
        source.NetworkSyncSend(file);
        return FileFrame(Marrowgate::WireObjectSync, file);
    }
}

// The network layer's script tables answer from the running layer.

#include "net_test_support.h"

#include "Core_ScriptBinding.h"
#include "Network_MarrowNet.h"
#include "Network_ScriptTables.h"

#include <gtest/gtest.h>

namespace
{
    // Starts a hosting layer on the loopback, hands it to a fresh Lua state as the global net, and
    // runs one script whose asserts check players, groups and sends against it. With nobody else
    // joined, the host is the sole player, with ID 1, so ID 7 must give nil.
    TEST(NetworkScriptTest, AHostingLayerAnswersItsScriptEntries)
    {
        // The layer outlives the Lua state: lua_close runs before Shutdown, so finalizers of
        // objects the script still holds run while the layer is up.
        Marrowgate::MarrowNet net;
        net.SetHostAddress(NetTest::Loopback);
        ASSERT_TRUE(net.Start(true, &NetTest::Quiet, "session", "", 5, 3, 60, NetTest::FreePort(), 0));
        ASSERT_TRUE(net.Host("host", 4, 3, 0.25f));

        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        Marrowgate::NetworkScriptTables::Register(state);
        net.PushToScript(state);
        lua_setglobal(state, "net");
        const char* script = R"(
            local me = net:GetLocalPlayer()
            assert(me:GetName() == "host" and me:IsHost() and me:IsLocal() and me:GetID() == 1)
            assert(net:GetSessionPlayersNumber() == 1)
            assert(net:QueryPlayer(1):GetName() == "host")
            assert(net:QueryPlayer("host"):GetID() == 1)
            assert(net:QueryPlayer(7) == nil)
            assert(#net:GetSessionPlayers() == 1)
            local team = net:CreateGroup("team", me)
            assert(team:GetName() == "team" and team:GetSize() == 1)
            assert(net:QueryGroup("team"):GetID() == team:GetID())
            assert(net:QueryGroup(1):GetName() == "All_Players")
            assert(team:RemovePlayer(1) and team:GetSize() == 0)
            assert(net:DestroyGroup(team))
            assert(net:SendTextMessage(true, "nobody hears this"))
            assert(net:GetBroadcastTimeOut() == 0.5)
            assert(net:SendDataMessage(true, 1) == nil)
        )";
        // A failed Lua assert makes this nonzero and leaves its message on top of the stack, which
        // must be read before lua_close frees it. On success the script returns nothing, so there
        // is no string to read.
        const int failed = luaL_dostring(state, script);
        EXPECT_EQ(failed, 0) << (failed ? lua_tostring(state, -1) : "");
        lua_close(state);
        net.Shutdown();
    }
}

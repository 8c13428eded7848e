/*
 * Gathers the framework's calls into sound, jukeboxes, the GUI root and the network behind plain
 * functions. The functions keep no state of their own: callers own the engine, HUD and network
 * pointers, pass them in on each call, and may pass null where a module is absent. Saved GUI data
 * goes through three steps, SaveHUD to write it, ReadHUD to read it aside, and TakeHUD to hand it
 * to the root. Network control also runs the other way: StartNetwork gives the network the game's
 * callback, and DispatchMessage turns a message into a call of the matching Game hook.
 */
#include "Marrowgate_GameServices.h"

#include "Core_File.h"
#include "Core_ScriptBinding.h"
#include "Gui_HUD.h"
#include "Marrowgate_NetworkSeam.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_SoundAccess.h"
#include "Network_MarrowNet.h"
#include "Sound_Engine.h"

#include <cstring>

namespace Marrowgate
{
    namespace Services
    {
        // ------------------------------------------------------------- sound
        Audio::SoundEngine* CreateSoundEngine()
        {
            // The engine is returned even when Init fails, so a non-null pointer does not mean
            // that there is a device. The caller still owns it and gives it back through
            // DestroySoundEngine.
            auto* engine = new Audio::SoundEngine();
            // Without a device the game runs silent.
            if (engine->Init(-1, 30))
                engine->SetDistanceModel(2);
            return engine;
        }

        void DestroySoundEngine(Audio::SoundEngine* engine) { delete engine; }

        void ReleaseAllSources(Audio::SoundEngine* engine)
        {
            // Both tests are needed: null means that no engine was made, while an engine whose
            // Init failed exists but is not initialised.
            if (engine != nullptr && engine->IsInitialised())
                engine->ReleaseAllSources();
        }

        // These three take no engine, since the hold is kept behind SoundAccess. A hold is ended
        // by one of the other two calls, depending on whether the load was taken or refused.
        void HoldSoundStarts() { SoundAccess::HoldStarts(); }
        void StartHeldSounds() { SoundAccess::StartWaiting(); }
        void DropHeldSounds() { SoundAccess::DropWaiting(); }

        void SetMasterVolume(Audio::SoundEngine* engine, float volume)
        {
            if (engine != nullptr && engine->IsInitialised())
                engine->SetMasterVolume(volume);
        }

        float GetMasterVolume(Audio::SoundEngine* engine)
        {
            // Only null is tested here, so an engine without a device still answers with its own
            // value. Without an engine the answer is 1.0.
            return engine != nullptr ? engine->GetMasterVolume() : 1.0f;
        }

        void SetListenerPosition(Audio::SoundEngine* engine, const Math::Vector3D& position)
        {
            if (engine != nullptr && engine->IsInitialised())
                engine->SetListenerPosition(position.x, position.y, position.z);
        }

        void UpdateJukeBox(Core::Object* jukeBox, float dt)
        {
            // The cast gives null both for a null pointer and for an object of another class, so
            // callers may pass any object without asking IsJukeBox first.
            if (auto* box = dynamic_cast<JukeBox*>(jukeBox))
                box->Update(dt);
        }

        void SilenceJukeBox(Core::Object* jukeBox)
        {
            if (auto* box = dynamic_cast<JukeBox*>(jukeBox))
                box->Silence();
        }

        bool IsJukeBox(const Core::Object* object)
        {
            return dynamic_cast<const JukeBox*>(object) != nullptr;
        }

        // --------------------------------------------------------------- GUI
        GUI::HUD* CreateHUD() { return new GUI::HUD(); }
        void DestroyHUD(GUI::HUD* hud) { delete hud; }

        void UpdateHUD(GUI::HUD* hud, float dt)
        {
            if (hud != nullptr)
                hud->Update(dt);
        }

        void DrawHUD(GUI::HUD* hud)
        {
            if (hud != nullptr)
                hud->Draw();
        }

        void ClearHUD(GUI::HUD* hud)
        {
            if (hud != nullptr)
                hud->Clear();
        }

        void SaveHUD(GUI::HUD* hud, Core::File& file)
        {
            // The zero keeps the file's layout the same with and without a root. ReadHUD expects a
            // record at this place, and without it would take the next part of the save for a
            // count.
            if (hud != nullptr)
                hud->Save(file);
            else
                file.WriteValue(int32_t{0});
        }

        // Wraps the HUD's nested record type. A nested class cannot be declared ahead without its
        // outer class, so the header names only this wrapper and needs no GUI header.
        struct HUDRecord
        {
            GUI::HUD::PendingRecord record;
        };

        void HUDRecordDeleter::operator()(HUDRecord* record) const
        {
            // Deleting happens here because the record's type is complete only in this source. The
            // default deleter of unique_ptr would need the full type wherever a PendingHUD is
            // destroyed.
            delete record;
        }

        PendingHUD ReadHUD(GUI::HUD* hud, Core::File& file)
        {
            // Made before any reading, so that each failing return below frees the half-filled
            // record by itself.
            PendingHUD pending(new HUDRecord());
            if (hud != nullptr)
            {
                // The root fills the separate record, not its own controls, so a failure later in
                // the load can still drop the result.
                if (!hud->ReadRecord(file, pending->record))
                    return nullptr;
                return pending;
            }
            // Without a root the record is an empty list.
            int32_t count = 0;
            // This accepts what SaveHUD writes without a root. A count of 0 gives an empty but
            // non-null record, which means success; a count of 3 has controls that nothing here
            // can read, so it becomes a read error and null.
            if (file.ReadValue(count) && count == 0)
                return pending;
            file.SetReadError();
            return nullptr;
        }

        void TakeHUD(GUI::HUD* hud, PendingHUD& record)
        {
            // Without a root the record is simply dropped. A null record leaves the root as it is.
            if (hud != nullptr && record)
                hud->TakeRecord(record->record);
            // Frees the record and empties the caller's pointer, so a second call with the same
            // variable does nothing.
            record = nullptr;
        }

        // ----------------------------------------------------------- network
        MarrowNet* CreateNetwork()
        {
            auto* network = new MarrowNet();
            // The world is set before the pointer is handed out, so no caller can start a network
            // that has not been given it.
            network->SetWorld(NetworkSeam::GetGameWorld());
            return network;
        }
        void DestroyNetwork(MarrowNet* network) { delete network; }
        // With a null network each of these answers false. A false from IsServer therefore does
        // not prove a client: code that needs one must also test the pointer, as DispatchMessage
        // does.
        bool IsNetworkGame(const MarrowNet* network) { return network != nullptr && network->IsNetworkGame(); }
        bool IsServer(const MarrowNet* network) { return network != nullptr && network->IsServer(); }
        bool IsNetworkInCall(const MarrowNet* network) { return network != nullptr && network->IsInCall(); }

        bool StartNetwork(MarrowNet* network, bool server, const Core::String& gameName, const Core::String& password)
        {
            if (network == nullptr)
                return false;
            if (!network->Start(server, &Game::NetworkMessageCallback, gameName, password, 5, 3, 60, 3000, 0))
                return false;
            // The id is set only after a successful start. CollectOwnSessions compares found
            // sessions with it, so it decides which sessions count as this game's own.
            network->SetNetworkId(gameName);
            return true;
        }

        bool HostNetwork(MarrowNet* network, const Core::String& sessionName, int32_t maxPlayers)
        {
            return network != nullptr && network->Host(sessionName, maxPlayers, 1, 0.25f);
        }

        bool ShutdownNetwork(MarrowNet* network) { return network != nullptr && network->Shutdown(); }

        void UpdateNetwork(MarrowNet* network, float dt)
        {
            if (network == nullptr)
                return;
            // The reset comes before the update, so whatever Update does to the remote keyboards
            // in this tick is not wiped until the next one.
            network->ResetRemoteKeyboards(dt);
            network->Update(dt);
        }

        void ForgetNetworkLevel(MarrowNet* network)
        {
            if (network != nullptr)
                network->ForgetLevel();
        }

        void RequestFullState(MarrowNet* network)
        {
            if (network != nullptr)
                network->RequestFullState();
        }

        bool SendCreateObject(MarrowNet* network, GameObject* object, uint32_t layerIndex, NetObjectID* owner)
        {
            return network != nullptr && network->SendCreateObject(object, layerIndex, owner);
        }

        bool SendRemoveObject(MarrowNet* network, GameObject* object)
        {
            return network != nullptr && network->SendRemoveObject(object);
        }

        bool HoldsNetworkObject(MarrowNet* network, GameObject* object)
        {
            return network != nullptr && network->HoldsNetworkObject(object);
        }

        GameObject* FindNetworkPrototype(MarrowNet* network, const Core::String& networkName)
        {
            return network != nullptr ? network->FindNetworkPrototype(networkName) : nullptr;
        }

        void CollectOwnSessions(MarrowNet* network, std::vector<std::shared_ptr<MarrowBroadcast>>& sessions)
        {
            // Cleared before the null test, so that without a network the caller gets an empty
            // list and not the sessions of an earlier search.
            sessions.clear();
            if (network == nullptr)
                return;
            for (const MarrowBroadcast& session : network->GetFoundSessions())
            {
                if (session.networkId == network->GetNetworkId())
                    sessions.push_back(std::make_shared<MarrowBroadcast>(session));
            }
        }

        bool JoinNetwork(MarrowNet* network, const Core::String& playerName, const MarrowBroadcast& session,
                         const Core::String& password)
        {
            return network != nullptr && network->Join(playerName, session, password);
        }

        MarrowPlayer* FindOwnerOnServer(MarrowNet* network, const NetObjectID* owner)
        {
            // The owner is looked up only where all four conditions hold, so callers can ask on a
            // client or outside a session and take null for an answer.
            if (network == nullptr || owner == nullptr || !network->IsServer() || !network->IsNetworkGame())
                return nullptr;
            return network->FindPlayer(owner->ownerId);
        }

        MarrowPlayer* FindNetworkPlayer(MarrowNet* network, uint32_t playerId)
        {
            return network != nullptr && network->IsNetworkGame() ? network->FindPlayer(playerId) : nullptr;
        }

        MarrowPlayer* GetLocalNetworkPlayer(MarrowNet* network)
        {
            return network != nullptr ? network->GetLocalPlayer() : nullptr;
        }

        // Without a player the id is 0, so a caller that must tell the two apart has to test the
        // pointer.
        uint32_t GetNetworkPlayerId(const MarrowPlayer* player) { return player != nullptr ? player->GetID() : 0; }
        Input::Keyboard* GetPlayerKeyboard(MarrowPlayer* player) { return player != nullptr ? player->GetKeyboard() : nullptr; }
        Input::Mouse* GetPlayerMouse(MarrowPlayer* player) { return player != nullptr ? player->GetMouse() : nullptr; }

        template <class T>
        int PushValue(lua_State* state, T* value)
        {
            // The return value is the number of results that Lua takes from the stack. Null pushes
            // nothing and returns 0, which a script that assigns the result sees as nil.
            if (value == nullptr)
                return 0;
            value->PushToScript(state);
            return 1;
        }

        int PushNetworkValue(lua_State* state, MarrowNet* network) { return PushValue(state, network); }
        int PushNetworkValue(lua_State* state, MarrowPlayer* player) { return PushValue(state, player); }
        int PushNetworkValue(lua_State* state, MarrowBroadcast* session) { return PushValue(state, session); }

        MarrowPlayer* ToNetworkPlayer(lua_State* state, int index, bool& isPlayer)
        {
            // The type is asked first, so a value of another kind gives null with isPlayer false.
            // A player value that holds null also gives null, but with isPlayer true.
            isPlayer = LuaBinding::HasType(state, index, "MarrowPlayer");
            return isPlayer ? LuaBinding::ToObject<MarrowPlayer>(state, index, {"MarrowPlayer"}) : nullptr;
        }

        MarrowBroadcast* ToNetworkSession(lua_State* state, int index)
        {
            return LuaBinding::ToObject<MarrowBroadcast>(state, index, {"MarrowBroadcast"});
        }

        void DispatchMessage(NetMessage* message, bool& result)
        {
            // The answer is true unless the game or the message is absent, or the join request
            // hook below refuses.
            result = true;
            Game* game = Game::GetInstance();
            if (game == nullptr || message == nullptr)
            {
                result = false;
                return;
            }
            MarrowNet* network = game->GetNetworkEngine();
            // Taken once, before a hook runs, because a hook may change the network's role. Both
            // client steps of the session's end rely on this earlier answer.
            const bool client = network != nullptr && !network->IsServer();
            switch (message->kind)
            {
            case 0:
                game->OnSessionHosted();
                break;
            case 1:
                game->OnSessionJoined();
                break;
            case 2:
                // The only hook whose answer goes back to the network layer through result.
                result = game->OnPlayerJoinRequest(static_cast<NetPlayerMessage*>(message)->player);
                break;
            case 3:
            {
                auto* data = static_cast<NetDataMessage*>(message);
                int32_t answer = 0;
                // The size is compared as a signed number, so a negative one is not turned into a
                // huge unsigned value. The bytes are copied because the data pointer need not be
                // aligned for an int32_t. An answer of 7 then reaches the game as 0, and -2 stays
                // -2.
                if (data->data != nullptr && data->size >= static_cast<int32_t>(sizeof(answer)))
                    std::memcpy(&answer, data->data, sizeof(answer));
                // A positive answer is the new player id: accepted.
                game->OnJoinResult(answer <= 0 ? answer : 0);
                break;
            }
            case 4:
                game->OnPlayerJoined(static_cast<NetPlayerMessage*>(message)->player);
                break;
            case 5:
                game->OnPlayerLeft(static_cast<NetPlayerMessage*>(message)->player);
                break;
            case 6:
            {
                auto* text = static_cast<NetTextMessage*>(message);
                game->OnTextMessage(text->sender, text->text);
                break;
            }
            case 7:
            {
                auto* data = static_cast<NetDataMessage*>(message);
                game->OnDataMessage(data->sender, static_cast<uint32_t>(data->value), static_cast<uint32_t>(data->size),
                                    data->data);
                break;
            }
            case 8:
                // A client drops its network objects before the hook runs, so the hook already
                // sees the game without them.
                if (client)
                    network->RemoveAllNetworkObjects();
                game->OnSessionEnded();
                // Unless the hook joined another host.
                if (client && !network->IsNetworkGame())
                    network->ListenForSessions();
                break;
            // Other kinds are passed over, and result stays true.
            default:
                break;
            }
        }
    }
}

#include "Marrowgate_GameServices.h"

#include "Core_File.h"
#include "Marrowgate_Game.h"

#include <cstring>

#if __has_include("Sound_Engine.h")
#include "Sound_Engine.h"
#define MARROW_HAS_SOUND 1
#endif
#if __has_include("Marrowgate_Jukebox.h")
#include "Marrowgate_Jukebox.h"
#define MARROW_HAS_JUKEBOX 1
#endif
#if __has_include("Gui_HUD.h")
#include "Gui_HUD.h"
#define MARROW_HAS_GUI 1
#endif
#if __has_include("Network_MarrowNet.h")
#include "Network_MarrowNet.h"
#define MARROW_HAS_NETWORK 1
#endif

namespace Marrowgate
{
    namespace Services
    {
        // ------------------------------------------------------------- sound
#ifdef MARROW_HAS_SOUND
        Audio::SoundEngine* CreateSoundEngine()
        {
            auto* engine = new Audio::SoundEngine();
            // Without a device the game runs silent.
            if (engine->Init(-1, 30))
                engine->SetDistanceModel(2);
            return engine;
        }

        void DestroySoundEngine(Audio::SoundEngine* engine) { delete engine; }

        void ReleaseAllSources(Audio::SoundEngine* engine)
        {
            if (engine != nullptr && engine->IsInitialised())
                engine->ReleaseAllSources();
        }

        void SetMasterVolume(Audio::SoundEngine* engine, float volume)
        {
            if (engine != nullptr && engine->IsInitialised())
                engine->SetMasterVolume(volume);
        }

        float GetMasterVolume(Audio::SoundEngine* engine)
        {
            return engine != nullptr ? engine->GetMasterVolume() : 1.0f;
        }

        void SetListenerPosition(Audio::SoundEngine* engine, const Math::Vector3D& position)
        {
            if (engine != nullptr && engine->IsInitialised())
                engine->SetListenerPosition(position.x, position.y, position.z);
        }
#else
        Audio::SoundEngine* CreateSoundEngine() { return nullptr; }
        void DestroySoundEngine(Audio::SoundEngine* engine) { (void)engine; }
        void ReleaseAllSources(Audio::SoundEngine* engine) { (void)engine; }
        void SetMasterVolume(Audio::SoundEngine* engine, float volume) { (void)engine; (void)volume; }
        float GetMasterVolume(Audio::SoundEngine* engine) { (void)engine; return 1.0f; }
        void SetListenerPosition(Audio::SoundEngine* engine, const Math::Vector3D& position)
        {
            (void)engine;
            (void)position;
        }
#endif

#ifdef MARROW_HAS_JUKEBOX
        void UpdateJukeBox(Core::Object* jukeBox, float dt)
        {
            if (auto* box = dynamic_cast<JukeBox*>(jukeBox))
                box->Update(dt);
        }

        void StopJukeBoxMusic(Core::Object* jukeBox)
        {
            if (auto* box = dynamic_cast<JukeBox*>(jukeBox))
                box->StopMusic();
        }

        bool IsJukeBox(const Core::Object* object)
        {
            return dynamic_cast<const JukeBox*>(object) != nullptr;
        }
#else
        void UpdateJukeBox(Core::Object* jukeBox, float dt) { (void)jukeBox; (void)dt; }
        void StopJukeBoxMusic(Core::Object* jukeBox) { (void)jukeBox; }
        bool IsJukeBox(const Core::Object* object) { (void)object; return false; }
#endif

        // --------------------------------------------------------------- GUI
#ifdef MARROW_HAS_GUI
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
            if (hud != nullptr)
                hud->Save(file);
            else
                file.WriteValue(int32_t{0});
        }

        bool LoadHUD(GUI::HUD* hud, Core::File& file)
        {
            if (hud != nullptr)
                return hud->Load(file);
            int32_t count = 0;
            return file.ReadValue(count) && count == 0;
        }
#else
        GUI::HUD* CreateHUD() { return nullptr; }
        void DestroyHUD(GUI::HUD* hud) { (void)hud; }
        void UpdateHUD(GUI::HUD* hud, float dt) { (void)hud; (void)dt; }
        void DrawHUD(GUI::HUD* hud) { (void)hud; }
        void ClearHUD(GUI::HUD* hud) { (void)hud; }
        void SaveHUD(GUI::HUD* hud, Core::File& file)
        {
            (void)hud;
            file.WriteValue(int32_t{0});
        }
        // Without a GUI only a record without controls can be taken.
        bool LoadHUD(GUI::HUD* hud, Core::File& file)
        {
            (void)hud;
            int32_t count = 0;
            return file.ReadValue(count) && count == 0;
        }
#endif

        // ----------------------------------------------------------- network
#ifdef MARROW_HAS_NETWORK
        MarrowNet* CreateNetwork() { return new MarrowNet(); }
        void DestroyNetwork(MarrowNet* network) { delete network; }
        bool IsNetworkGame(const MarrowNet* network) { return network != nullptr && network->IsNetworkGame(); }
        bool IsServer(const MarrowNet* network) { return network != nullptr && network->IsServer(); }

        bool StartNetwork(MarrowNet* network, bool server, const Core::String& gameName, const Core::String& password)
        {
            if (network == nullptr)
                return false;
            return network->Start(server, &Game::NetworkMessageCallback, gameName, password, 5, 3, 60, 3000, 0);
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
            network->ResetRemoteKeyboards(dt);
            network->Update(dt);
        }

        void ClearNetworkPrototypes(MarrowNet* network)
        {
            if (network != nullptr)
                network->ClearNetworkPrototypes();
        }

        void RequestFullState(MarrowNet* network)
        {
            if (network == nullptr)
                return;
            // Kind 16 asks the server for the whole state; the payload is the
            // local player's id.
            uint32_t playerId = 0;
            if (MarrowPlayer* player = network->FindPlayer(0))
                playerId = player->GetID();
            network->SendToGroup(16, &playerId, sizeof(playerId), 0, true);
        }

        bool SendCreateObject(MarrowNet* network, GameObject* object, uint32_t layerIndex, NetObjectID* owner)
        {
            return network != nullptr && network->SendCreateObject(object, layerIndex, owner);
        }

        bool SendRemoveObject(MarrowNet* network, GameObject* object)
        {
            return network != nullptr && network->SendRemoveObject(object);
        }

        GameObject* FindNetworkPrototype(MarrowNet* network, const Core::String& networkName)
        {
            return network != nullptr ? network->FindNetworkPrototype(networkName) : nullptr;
        }

        void RemoveAllNetworkObjects(MarrowNet* network)
        {
            if (network != nullptr)
                network->RemoveAllNetworkObjects();
        }

        void ListenForSessions(MarrowNet* network)
        {
            if (network != nullptr)
                network->ListenForSessions();
        }

        void CollectOwnSessions(MarrowNet* network, std::vector<std::shared_ptr<MarrowBroadcast>>& sessions)
        {
            sessions.clear();
            if (network == nullptr)
                return;
            for (const MarrowBroadcast& session : network->GetFoundSessions())
            {
                if (session.gameName == network->GetGameName())
                    sessions.push_back(std::make_shared<MarrowBroadcast>(session));
            }
        }

        int32_t GetMessageKind(const NetMessage* message) { return message != nullptr ? message->kind : -1; }

        void DispatchMessage(NetMessage* message, bool& result)
        {
            result = true;
            Game* game = Game::GetInstance();
            if (game == nullptr || message == nullptr)
            {
                result = false;
                return;
            }
            MarrowNet* network = game->GetNetworkEngine();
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
                result = game->OnPlayerJoinRequest(static_cast<NetPlayerMessage*>(message)->player);
                break;
            case 3:
            {
                auto* data = static_cast<NetDataMessage*>(message);
                int32_t answer = 0;
                if (data->data != nullptr && data->size >= sizeof(answer))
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
                game->OnDataMessage(data->sender, data->value, data->size, data->data);
                break;
            }
            case 8:
                if (client)
                    network->RemoveAllNetworkObjects();
                game->OnSessionEnded();
                if (client)
                    network->ListenForSessions();
                break;
            default:
                break;
            }
        }
#else
        MarrowNet* CreateNetwork() { return nullptr; }
        void DestroyNetwork(MarrowNet* network) { (void)network; }
        bool IsNetworkGame(const MarrowNet* network) { (void)network; return false; }
        bool IsServer(const MarrowNet* network) { (void)network; return false; }
        bool StartNetwork(MarrowNet* network, bool server, const Core::String& gameName, const Core::String& password)
        {
            (void)network;
            (void)server;
            (void)gameName;
            (void)password;
            return false;
        }
        bool HostNetwork(MarrowNet* network, const Core::String& sessionName, int32_t maxPlayers)
        {
            (void)network;
            (void)sessionName;
            (void)maxPlayers;
            return false;
        }
        bool ShutdownNetwork(MarrowNet* network) { (void)network; return false; }
        void UpdateNetwork(MarrowNet* network, float dt) { (void)network; (void)dt; }
        void ClearNetworkPrototypes(MarrowNet* network) { (void)network; }
        void RequestFullState(MarrowNet* network) { (void)network; }
        // Outside a session there is nobody to tell: the object stays local.
        bool SendCreateObject(MarrowNet* network, GameObject* object, uint32_t layerIndex, NetObjectID* owner)
        {
            (void)network;
            (void)object;
            (void)layerIndex;
            (void)owner;
            return true;
        }
        bool SendRemoveObject(MarrowNet* network, GameObject* object)
        {
            (void)network;
            (void)object;
            return true;
        }
        GameObject* FindNetworkPrototype(MarrowNet* network, const Core::String& networkName)
        {
            (void)network;
            (void)networkName;
            return nullptr;
        }
        void RemoveAllNetworkObjects(MarrowNet* network) { (void)network; }
        void ListenForSessions(MarrowNet* network) { (void)network; }
        void CollectOwnSessions(MarrowNet* network, std::vector<std::shared_ptr<MarrowBroadcast>>& sessions)
        {
            (void)network;
            sessions.clear();
        }
        int32_t GetMessageKind(const NetMessage* message) { (void)message; return -1; }
        void DispatchMessage(NetMessage* message, bool& result)
        {
            (void)message;
            result = Game::GetInstance() != nullptr;
        }
#endif
    }
}

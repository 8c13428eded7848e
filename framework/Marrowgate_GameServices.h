#pragma once

// The framework's few calls into the sound, GUI and network modules, in one
// place. Null engines answer as absent ones would (no sound, no GUI
// controls, no network session).

#include "Core_String.h"
#include "Math_Vector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Core
{
class File;
class Object;
}

namespace Audio
{
class SoundEngine;
}

namespace GUI
{
class HUD;
}

namespace Input
{
class Keyboard;
class Mouse;
}

struct lua_State;

namespace Marrowgate
{
    class GameObject;
    class Level;
    class MarrowNet;
    class MarrowBroadcast;
    class NetMessage;
    class NetObjectID;
    class MarrowPlayer;

    namespace Services
    {
        // Sound: the engine is made with the default device, a 30 ms update
        // interval and the clamped inverse distance model.
        Audio::SoundEngine* CreateSoundEngine();
        void DestroySoundEngine(Audio::SoundEngine* engine);
        void ReleaseAllSources(Audio::SoundEngine* engine);
        // Around a saved game's read: the sounds and jukeboxes read start
        // nothing until the load is taken and the running level has let go
        // of the device's sources; then they take their sound data anew and
        // start as saved. A refused load starts nothing.
        void HoldSoundStarts();
        void StartHeldSounds();
        void DropHeldSounds();
        void SetMasterVolume(Audio::SoundEngine* engine, float volume);
        float GetMasterVolume(Audio::SoundEngine* engine);
        void SetListenerPosition(Audio::SoundEngine* engine, const Math::Vector3D& position);
        void UpdateJukeBox(Core::Object* jukeBox, float dt);
        // Stops the music at once and gives its sources back.
        void SilenceJukeBox(Core::Object* jukeBox);
        bool IsJukeBox(const Core::Object* object);

        // GUI root.
        GUI::HUD* CreateHUD();
        void DestroyHUD(GUI::HUD* hud);
        void UpdateHUD(GUI::HUD* hud, float dt);
        void DrawHUD(GUI::HUD* hud);
        void ClearHUD(GUI::HUD* hud);
        void SaveHUD(GUI::HUD* hud, Core::File& file);
        // The GUI record of a saved game, read aside (its type is the GUI's
        // own): the root takes it only once the whole game has been read
        // and checked, and is untouched until then.
        struct HUDRecord;
        struct HUDRecordDeleter
        {
            void operator()(HUDRecord* record) const;
        };
        using PendingHUD = std::unique_ptr<HUDRecord, HUDRecordDeleter>;
        // Null on a damaged record (the file's read error is then set).
        PendingHUD ReadHUD(GUI::HUD* hud, Core::File& file);
        // Forgets the root's controls and takes the record.
        void TakeHUD(GUI::HUD* hud, PendingHUD& record);

        // Network layer.
        MarrowNet* CreateNetwork();
        void DestroyNetwork(MarrowNet* network);
        bool IsNetworkGame(const MarrowNet* network);
        bool IsServer(const MarrowNet* network);
        // True while a call into the network layer that may reach the
        // game's hooks is under way.
        bool IsNetworkInCall(const MarrowNet* network);
        bool StartNetwork(MarrowNet* network, bool server, const Core::String& gameName,
                          const Core::String& password);
        bool HostNetwork(MarrowNet* network, const Core::String& sessionName, int32_t maxPlayers);
        bool ShutdownNetwork(MarrowNet* network);
        void UpdateNetwork(MarrowNet* network, float dt);
        // The prototypes and networked objects of a level that has ended
        // are forgotten (a server counts a new level).
        void ForgetNetworkLevel(MarrowNet* network);
        // A joined client asks for the whole state and waits for it.
        void RequestFullState(MarrowNet* network);
        bool SendCreateObject(MarrowNet* network, GameObject* object, uint32_t layerIndex, NetObjectID* owner);
        bool SendRemoveObject(MarrowNet* network, GameObject* object);
        // True for an object the running network game holds as networked.
        bool HoldsNetworkObject(MarrowNet* network, GameObject* object);
        GameObject* FindNetworkPrototype(MarrowNet* network, const Core::String& networkName);
        // Empties sessions, then adds a copy of each found session whose
        // game name is the network's own.
        void CollectOwnSessions(MarrowNet* network, std::vector<std::shared_ptr<MarrowBroadcast>>& sessions);
        bool JoinNetwork(MarrowNet* network, const Core::String& playerName, const MarrowBroadcast& session,
                         const Core::String& password);
        // On the server of a running network game, the player whose id an
        // object's identity names; null elsewhere.
        MarrowPlayer* FindOwnerOnServer(MarrowNet* network, const NetObjectID* owner);
        MarrowPlayer* FindNetworkPlayer(MarrowNet* network, uint32_t playerId);
        MarrowPlayer* GetLocalNetworkPlayer(MarrowNet* network);
        uint32_t GetNetworkPlayerId(const MarrowPlayer* player);
        Input::Keyboard* GetPlayerKeyboard(MarrowPlayer* player);
        Input::Mouse* GetPlayerMouse(MarrowPlayer* player);
        // Script values of the network's objects (one value, or none for null).
        int PushNetworkValue(lua_State* state, MarrowNet* network);
        int PushNetworkValue(lua_State* state, MarrowPlayer* player);
        int PushNetworkValue(lua_State* state, MarrowBroadcast* session);
        // The player a script value holds; isPlayer tells whether the value
        // is a player's value at all (one that holds null included).
        MarrowPlayer* ToNetworkPlayer(lua_State* state, int index, bool& isPlayer);
        MarrowBroadcast* ToNetworkSession(lua_State* state, int index);
        // The game's message callback.
        void DispatchMessage(NetMessage* message, bool& result);
    }
}

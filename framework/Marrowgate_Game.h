#pragma once

// The application class of every game built on the framework. It owns the
// level factory, the current level, the collision, physics and sound engines,
// the network layer, the GUI root and the scene graph, and runs one fixed
// frame order. Requests that change the world (switch level, save, load,
// start or stop a replay) only record what is pending; the next frame
// performs them at its start.
//
// Saved games and replays are files without extension in "\Saves\" below the
// executable's folder; a name that would lead out of it (a separator, "." or
// "..") asks for nothing.

#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_RenderingApplication.h"
#include "Engine_SceneGraph.h"
#include "Marrowgate_LevelFactory.h"
#include "Marrowgate_ReplayFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Collision2D
{
class CollisionEngine;
class CollisionActor;
}

namespace Physics2D
{
class PhysicsEngine;
}

namespace Audio
{
class SoundEngine;
}

namespace GUI
{
class HUD;
}

namespace Marrowgate
{
    class Level;
    class GameObject;
    class MarrowNet;
    class MarrowPlayer;
    class MarrowBroadcast;
    class NetMessage;

    class Game : public Engine::RenderingApplication
    {
        friend struct Core::RecordFields;

    public:
        // The saved game a playback's start writes: the game it returns to.
        static constexpr const char* PlaybackReturnSnapshot = "gameSaved_OnReplayStart";

        Game(LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startingLevel);
        ~Game() override;
        Game(const Game&) = delete;
        Game& operator=(const Game&) = delete;

        // Core::Object operations.
        LuaScript* GetScript() const override { return nullptr; }
        void PushToScript(lua_State* state) override;   // script word "Game"
        // The saved-game record (see Marrowgate_GameSave.cpp).
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "Marrowgate::Game"; }
        int GetSize() const override { return static_cast<int>(sizeof(Game)); }

        // Application operations. A shutdown asked for from inside the
        // frame or a network entry (any hook they call, C++ or script) waits
        // until the game's own call (the frame, the network entry) has
        // returned, and is carried out then. The game's end runs the
        // level's OnEnd and OnGameEnd, then carries out the save and the
        // recording's stop asked until then (a recording still running is
        // written as at a stop); every other request asked while it ends is
        // refused with a line, and after the end every request answers
        // false. Update does nothing once the game has ended.
        void Update() override;
        void Shutdown() override;

        // Hooks of a concrete game.
        virtual void OnGameStart() {}
        virtual void OnGameEnd() {}
        virtual void OnUpdate(float dt) { (void)dt; }
        // Whether A and B (null for static geometry) collide at one contact
        // point, and with which restitution and friction (preset 0.3, 0.5).
        virtual bool OnContact(GameObject* a, GameObject* b, float& restitution, float& friction);
        virtual void OnPostCollision(float dt) { (void)dt; }
        virtual bool OnPlayerJoinRequest(MarrowPlayer* player) { (void)player; return true; }
        virtual void OnJoinResult(int32_t code) { (void)code; }
        virtual void OnSessionJoined() {}
        virtual void OnSessionHosted() {}
        virtual void OnSessionEnded() {}
        virtual void OnPlayerJoined(MarrowPlayer* player) { (void)player; }
        virtual void OnPlayerLeft(MarrowPlayer* player) { (void)player; }
        virtual void OnTextMessage(MarrowPlayer* sender, const Core::String& text) { (void)sender; (void)text; }
        virtual void OnDataMessage(MarrowPlayer* sender, uint32_t value, uint32_t size, const void* data)
        {
            (void)sender;
            (void)value;
            (void)size;
            (void)data;
        }

        static Game* GetInstance() { return instance; }

        // Engines and level.
        Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine; }
        Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine.Get(); }
        Audio::SoundEngine* GetSoundEngine() const { return soundEngine; }
        MarrowNet* GetNetworkEngine() const { return network; }
        GUI::HUD* GetHUD() const { return hud; }
        const Core::SmartPtr<Engine::SceneGraph>& GetSceneGraph() const { return sceneGraph; }
        const Core::SmartPtr<LevelFactory>& GetLevelFactory() const { return levelFactory; }
        Level* GetCurrentLevel() const { return currentLevel.Get(); }
        uint32_t GetCurrentLevelIndex() const { return currentLevelIndex; }
        uint32_t GetStartingLevelIndex() const { return startingLevelIndex; }
        uint32_t GetLevelsCount() const;
        uint32_t GetResolutionWidth() const { return resolutionWidth; }
        uint32_t GetResolutionHeight() const { return resolutionHeight; }

        // The executable's folder without a trailing backslash, and its name.
        static Core::String GetDirectory();
        static Core::String GetExecutableName();

        // The window's title, and its icon from an ".ico" file (a file that
        // cannot be read keeps the current icon).
        void SetTitle(const Core::String& text);
        void SetIcon(const Core::String& path);

        // Clamped to 0..10.
        void SetMasterVolume(float volume);
        float GetMasterVolume() const;

        // Collision actors built for the current level; the game owns them.
        std::vector<Collision2D::CollisionActor*> GetCollisionAssets() const;
        const std::vector<Collision2D::CollisionActor*>& GetCollisionAssetList() const { return collisionAssets; }
        void AddCollisionAsset(Collision2D::CollisionActor* actor);

        // Level navigation: requests for the next frame; the last one wins.
        // One asked while a switch is carried out (the levels' OnEnd and
        // OnStart, the factory's CreateLevel) is the next frame's.
        void GoToLevel(uint32_t index);
        void GoToLevelByName(const Core::String& name);
        void GoToNextLevel();
        void GoToPreviousLevel();
        void GoToLastLevel();
        void GoToFirstLevel();
        void GoToStartingLevel();
        void RestartLevel();
        bool IsLevelSwitchPending() const { return levelSwitchPending; }
        uint32_t GetPendingLevelIndex() const { return pendingLevelIndex; }

        // Saves, loads, recordings and playbacks are requests, carried out
        // at the start of the next frame (Marrowgate_GameSave.cpp and
        // Marrowgate_GameReplay.cpp): each answers true when taken, false
        // when refused. A request taken is carried out then or, when it
        // cannot be, refused with one line on the error stream. Refused at
        // once, silently: a name that would leave "\Saves", a save, load or
        // playback in a network game (a recording runs there, unwritten),
        // and a stop with nothing to stop. Refused at once with a line: a
        // request that would undo another of the same frame (a later save or
        // load replaces an earlier one), and a save named as a playback's
        // return snapshot.
        bool SaveGame(const Core::String& name);
        bool LoadGame(const Core::String& name);
        // Whether a request waits for the next frame's start.
        bool HasPendingRequests() const;
        // Names in "\Saves": every file but the temporaries of saves being
        // written (or of writers that were killed); the saved games; the
        // replays.
        void ListSaveFiles(std::vector<Core::String>& names) const;
        void GetSavedGames(std::vector<Core::String>& names) const;
        void GetReplayFiles(std::vector<Core::String>& names) const;
        // The full path of a file of "\Saves".
        static Core::String GetSavePath(const Core::String& name);

        // Replays.
        bool ReplayRecordingStart(const Core::String& name);
        bool ReplayRecordingStop();
        bool ReplayStart(const Core::String& name);
        bool ReplayStop();
        bool IsRecording() const { return recording; }
        bool IsPlaying() const { return playing; }
        const std::vector<ReplayFrame>& GetReplayFrames() const { return replayFrames; }
        uint32_t GetReplayFrameIndex() const { return replayFrameIndex; }
        // The replay data file; Read appends frames only when the whole file
        // is sound, and leaves the list as it was otherwise. A recording's
        // stop writes its input with the name of its start snapshot after
        // the frames (Marrowgate_GameReplay.cpp); WriteReplayData writes
        // none, and Read takes both.
        void WriteReplayData(Core::File& file) const;
        bool ReadReplayData(Core::File& file);

        // Network sessions (script entries).
        bool NetworkStart(const Core::String& gameName);
        bool HostNetworkGame(const Core::String& gameName, const Core::String& sessionName,
                             const Core::String& password, int32_t maxPlayers);
        bool NetworkShutdown();
        bool IsNetworkGame() const;
        bool IsServer() const;
        std::size_t GetOnlineSessionsCount() const { return onlineSessions.size(); }
        MarrowBroadcast* GetOnlineSession(std::size_t index) const
        {
            return index < onlineSessions.size() ? onlineSessions[index].get() : nullptr;
        }

        // Only valid during one OnContact call: the contact acts on A only.
        static void SetOneWayCollision(bool on) { oneWayCollision = on; }
        static bool GetOneWayCollision() { return oneWayCollision; }

        // The contact-list callback of the physics engine and the network
        // layer's message callback.
        static void ContactCallback(Physics2D::PhysicsEngine* engine, void* gameWord);
        static bool NetworkMessageCallback(NetMessage* message);

        // Objects handed over by a script; held until shut-down.
        void AddManagedObject(Core::Object* object, const Core::String& objectName);
        // A copy a script made, which nothing holds until the script places
        // it: held until the level ends (a switch, a load, the shut-down), so
        // that a copy never placed is freed then. Copies placed since are
        // left to what holds them.
        void KeepScriptCopy(Core::Object* copy);

    protected:
        // The steps of the frame, in the order Update runs them.
        void UpdateFrame(float dt);
        // The requests asked since the last frame's start, in this order:
        // a stopped recording's files, a playback's data, then the save,
        // the one request that replaces the running game (a load, a
        // playback's start or its return) and a recording's start snapshot.
        void FlushReplayRecording();
        void LoadReplayRecording();
        void ProcessPendingSaveLoad();
        // Lets go of the script copies something else holds now.
        void ForgetPlacedScriptCopies();
        void PerformLevelSwitch();
        void PlayReplayFrame(float& dt);
        // The frame's input, before anything reads it (the GUI root first):
        // the polled mouse and keyboard, or the frame of the replay playing.
        virtual void ReadInput(float& dt);
        void RecordReplayFrame(float& dt);
        void UpdateOnlineSessions();
        // Draws the current level and the GUI as they stand, without moving
        // anything: the frame's last step.
        virtual void DrawFrame();

        // Ends and releases the current level and resets the engines, input,
        // collision actors and object ids, without building a new level.
        void UnloadLevel(bool clearHUD = true);
        void ClearCollisionAssets();
        void ClearReplayFrames();
        // Ends the recording running without writing it (its frames stay
        // readable, GetReplayFrames): for a game that keeps a recording in
        // memory alone, which the game's end would otherwise write.
        void DiscardRecording();
        // Why the load would refuse a save of the running game, or null.
        const char* FindSaveRefusal() const;
        // A playback of the frames of the list: the game as it stands is
        // kept in memory to return to (and, with keepOnDisk, written to the
        // playback's return snapshot), then loadStart loads the start
        // snapshot over it (true when it did). False, with a line on the
        // error stream and the game as it stood, when either fails.
        bool BeginPlayback(const std::function<bool()>& loadStart, bool keepOnDisk);

    private:
        // Counts a call into the game during which a hook may run (the
        // frame, the network entries); the last one out carries out a
        // shutdown that a hook asked for.
        class EntryScope
        {
        public:
            explicit EntryScope(Game& owner) : game(owner) { ++game.entryDepth; }
            ~EntryScope();
            EntryScope(const EntryScope&) = delete;
            EntryScope& operator=(const EntryScope&) = delete;

        private:
            Game& game;
        };

        // The one request of a frame that replaces the running game.
        enum class Replacement : uint8_t
        {
            None,
            Load,
            PlaybackStart,
            PlaybackReturn
        };

        // A recording stopped, its files written at the next frame's start.
        struct StoppedRecording
        {
            Core::String name;
            std::vector<ReplayFrame> frames;
            std::vector<uint8_t> snapshot;
        };

        // Saves into path through a temporary file renamed into place, and
        // only when the load would take the file; false, with a line on the
        // error stream, when not written.
        bool WriteSaveFile(const Core::String& path);
        // Saves the running game into file, checked as WriteSaveFile does;
        // the refusal (the file refused), or null.
        const char* WriteCheckedSave(Core::File& file);
        // The running game saved into bytes, checked as WriteSaveFile does;
        // the refusal, or null.
        const char* TakeSnapshot(std::vector<uint8_t>& bytes);
        // Reads a saved game; on failure the running game is left as it was.
        bool ReadSaveFile(const Core::String& path);
        // Reads a whole saved-game record and, only when all of it was sound,
        // replaces the running game with it.
        bool ReadSaveRecord(Core::File& file);
        static void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames);
        void RelinkBodies();
        // Lets go of the physics engine, which a script may still hold: it
        // keeps no call back into the game.
        void ReleasePhysicsEngine();
        void StartFirstLevel();
        // The steps of the request handling.
        void WriteStoppedRecording(StoppedRecording& stopped);
        void StartAskedPlayback();
        void ReturnFromPlayback();
        void TakeRecordingSnapshot();
        // Lets go of a playback's return snapshot (and its file, when the
        // playback wrote one).
        void DropReturnSnapshot();
        // Drops a playback asked for and not yet started.
        void CancelAskedPlayback();
        // Every request not yet carried out is refused, with a line each
        // saying why.
        void RefusePendingRequests(const char* why);
        // The game's end: the recording written, the save carried out, the
        // other requests refused; no request is taken after it.
        void CarryOutEndRequests();
        // Whether the game's end refuses the request (saying so): every one
        // after the end, and while it ends those not takenWhileEnding.
        bool RefusedForTheEnd(const char* request, const Core::String& name, bool takenWhileEnding) const;
        // A new level's pictures uploaded, and textures left behind trimmed
        // to the retention budget.
        void SettleTextures();

        std::vector<Core::SmartPtr<Core::Object>> managedObjects;
        std::vector<Core::String> managedObjectNames;
        std::vector<Core::SmartPtr<Core::Object>> scriptCopies;
        Core::SmartPtr<LevelFactory> levelFactory;
        std::vector<std::shared_ptr<MarrowBroadcast>> onlineSessions;
        Core::SmartPtr<Engine::SceneGraph> sceneGraph;
        Collision2D::CollisionEngine* collisionEngine = nullptr;
        // Counted: a script may hand the engine to a holder of its own.
        Core::SmartPtr<Physics2D::PhysicsEngine> physicsEngine;
        Audio::SoundEngine* soundEngine = nullptr;
        MarrowNet* network = nullptr;
        Core::SmartPtr<Level> currentLevel;
        double lastTime = 0.0;
        double lastFrameDuration = 0.0;
        uint32_t resolutionWidth = 0;
        uint32_t resolutionHeight = 0;
        uint32_t currentLevelIndex = 0;
        uint32_t startingLevelIndex = 0;
        uint32_t pendingLevelIndex = 0;
        bool levelSwitchPending = false;
        // The requests for the next frame's start: the save's path ("" for
        // none) and the replacement (a load's path, or the playback's name).
        Core::String savePath;
        Replacement replacement = Replacement::None;
        Core::String loadPath;
        std::vector<Collision2D::CollisionActor*> collisionAssets;
        bool recording = false;
        bool playing = false;
        std::vector<ReplayFrame> replayFrames;
        uint32_t replayFrameIndex = 0;
        // The playback asked for or playing, and the game it returns to
        // (empty until it has started); whether it wrote the return snapshot.
        Core::String playbackName;
        // The start snapshot the asked playback's input names (a hash of
        // the file), when it names one.
        std::optional<uint64_t> playbackSnapshotHash;
        std::vector<uint8_t> returnSnapshot;
        bool returnSnapshotOnDisk = false;
        // The recording running: its name, whether its start snapshot is
        // still to be taken (at the next frame's start), and the snapshot
        // (empty when none was taken).
        Core::String recordingName;
        bool recordingSnapshotAsked = false;
        std::vector<uint8_t> recordingSnapshot;
        std::vector<StoppedRecording> stoppedRecordings;
        GUI::HUD* hud = nullptr;
        // The physics engine's contact callback is ours (set by this game).
        bool contactCallbackIsGame = false;
        bool shutDown = false;
        bool shuttingDown = false;
        bool shutdownRequested = false;
        // The game's end has carried out its last requests.
        bool requestsClosed = false;
        int entryDepth = 0;
        // OnGameStart has run (once, with the first level).
        bool gameStarted = false;

        static Game* instance;
        static bool oneWayCollision;
    };
}

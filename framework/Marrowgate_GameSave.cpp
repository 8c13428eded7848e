#include "Marrowgate_Game.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Core_Clock.h"
#include "Core_File.h"
#include "Core_ProcessValue.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_CollisionActorLinks.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_GameServices.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_SavedGameCheck.h"
#include "PAL_FileReplacement.h"
#include "PAL_FileSystem.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

// Saved games: the whole running game in one file of "\Saves\", without a
// header. Saving writes a temporary file and renames it into place once it
// is written whole and on the disk, so a failed write (a full disk) never
// destroys the previous save; the failure is said on the error stream. A
// game whose save its own load would refuse (a link with an end the file
// does not hold, a body of an object the save does not carry) is not
// written either, and that is said too (Marrowgate_SavedGameCheck.h).
// Loading reads the whole record into new engines, a new level and a GUI
// record aside first, and replaces the running game only when every part of
// the file was sound, every reference the loaded game holds points at
// something it owns (Marrowgate_SavedGameCheck.h) and the loaded game is one
// its own save writes (the writer's checks and a trial write of its level
// take it); a refused file leaves the running game, and every process-wide
// value its records set as they were read (the one list of them:
// Core_ProcessValue.h), as they were.

namespace Marrowgate
{
    namespace
    {
        Core::String ToUpper(const Core::String& text)
        {
            Core::String upper = text;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }

        bool EndsWith(const Core::String& text, const char* suffix)
        {
            const std::size_t length = std::char_traits<char>::length(suffix);
            return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
        }

        void WriteBool(Core::File& file, bool value)
        {
            file.WriteValue(static_cast<uint8_t>(value ? 1 : 0));
        }

        bool ReadBool(Core::File& file, bool& value)
        {
            uint8_t byte = 0;
            if (!file.ReadValue(byte))
                return false;
            value = byte != 0;
            return true;
        }
    }

    Core::String Game::GetSavePath(const Core::String& name)
    {
        return GetDirectory() + "\\Saves\\" + name;
    }

    bool Game::SaveGame(const Core::String& name)
    {
        if (IsNetworkGame() || !RecordIO::IsPlainFileName(name) || RefusedForTheEnd("Save as", name, true))
            return false;
        // Only a playback writes the game it returns to, and its return
        // removes the file: a save of that name would be lost.
        if (name == PlaybackReturnSnapshot)
        {
            std::fprintf(stderr, "Save as \"%s\" refused: the name is kept for the game a playback returns to.\n",
                         name.c_str());
            return false;
        }
        savePath = GetSavePath(name);
        return true;
    }

    bool Game::LoadGame(const Core::String& name)
    {
        if (IsNetworkGame() || !RecordIO::IsPlainFileName(name) || RefusedForTheEnd("Load of", name, false))
            return false;
        // A later load replaces an earlier one; a playback's start or return
        // asked for first keeps its place.
        if (replacement == Replacement::PlaybackStart || replacement == Replacement::PlaybackReturn)
        {
            std::fprintf(stderr, "Load of \"%s\" refused: the playback of \"%s\" %s in this frame.\n", name.c_str(),
                         playbackName.c_str(),
                         replacement == Replacement::PlaybackStart ? "starts" : "returns to the game it left");
            return false;
        }
        replacement = Replacement::Load;
        loadPath = GetSavePath(name);
        return true;
    }

    void Game::ListSaveFiles(std::vector<Core::String>& names) const
    {
        const Core::String folder = GetDirectory() + "\\Saves";
        std::vector<Core::String> entries;
        PAL::ListDirectory(folder.c_str(), entries);
        for (const Core::String& entry : entries)
        {
            const Core::String path = folder + "\\" + entry;
            // A replacement's own files are no saved games: a temporary (a
            // save still being written, or what a killed writer left), an
            // earlier file kept aside, the record of files placed together.
            if (entry == "." || entry == ".." || PAL::IsTemporaryFileName(entry.c_str()) ||
                PAL::IsDirectory(path.c_str()) || PAL::IsSystemFile(path.c_str()))
                continue;
            names.push_back(entry);
        }
    }

    void Game::GetSavedGames(std::vector<Core::String>& names) const
    {
        std::vector<Core::String> files;
        ListSaveFiles(files);
        for (const Core::String& file : files)
        {
            const Core::String upper = ToUpper(file);
            if (!EndsWith(upper, "_GAMESAVED") && !EndsWith(upper, "_REPLAYDATA"))
                names.push_back(file);
        }
    }

    void Game::GetReplayFiles(std::vector<Core::String>& names) const
    {
        std::vector<Core::String> files;
        ListSaveFiles(files);
        for (const Core::String& file : files)
        {
            if (EndsWith(ToUpper(file), "_REPLAYDATA"))
                names.push_back(file.substr(0, file.size() - 11));
        }
    }

    // ------------------------------------------------------ pending requests

    bool Game::HasPendingRequests() const
    {
        return !savePath.empty() || replacement != Replacement::None || recordingSnapshotAsked ||
               !stoppedRecordings.empty();
    }

    void Game::ProcessPendingSaveLoad()
    {
        // A request made before a network game began is not carried out in
        // it, as one made during it is not taken: a network game is neither
        // saved nor loaded over, and no playback starts in it. (A recording
        // runs on, unwritten.)
        if (IsNetworkGame())
            RefusePendingRequests("a network game is running");
        // The save first: it holds the game as the frame that asked left
        // it, also when the frame's load or a playback's return replaces it.
        // Each path is taken before its walk: the scripts that walk runs
        // (a record's "Save" hook, a loaded object's "Load") may ask for the
        // next frame's.
        if (!savePath.empty())
            WriteSaveFile(std::exchange(savePath, Core::String()));
        switch (std::exchange(replacement, Replacement::None))
        {
        case Replacement::Load:
        {
            const Core::String path = std::exchange(loadPath, Core::String());
            if (ReadSaveFile(path))
                lastTime = Core::GetTime();
            else
                std::fprintf(stderr,
                             "Saved game \"%s\" not loaded: it could not be opened, or its load refused it; the game "
                             "plays on as it was.\n",
                             PAL::ToHostPath(path.c_str()).c_str());
            break;
        }
        case Replacement::PlaybackStart:
            StartAskedPlayback();
            break;
        case Replacement::PlaybackReturn:
            ReturnFromPlayback();
            break;
        case Replacement::None:
            break;
        }
        // Last: the recording starts from the game this frame plays on.
        if (recordingSnapshotAsked)
            TakeRecordingSnapshot();
        if (!recording)
            recordingSnapshot = std::vector<uint8_t>();
    }

    void Game::RefusePendingRequests(const char* why)
    {
        if (!savePath.empty())
            std::fprintf(stderr, "Saved game \"%s\" not written: %s.\n", PAL::ToHostPath(savePath.c_str()).c_str(),
                         why);
        savePath.clear();
        switch (std::exchange(replacement, Replacement::None))
        {
        case Replacement::Load:
            std::fprintf(stderr, "Saved game \"%s\" not loaded: %s.\n", PAL::ToHostPath(loadPath.c_str()).c_str(), why);
            loadPath.clear();
            break;
        case Replacement::PlaybackStart:
            std::fprintf(stderr, "Playback of \"%s\" not started: %s.\n", playbackName.c_str(), why);
            CancelAskedPlayback();
            break;
        case Replacement::PlaybackReturn:
            // The game it left stays in its file, when the playback wrote it.
            std::fprintf(stderr, "The game the playback of \"%s\" left is not loaded back: %s%s.\n",
                         playbackName.c_str(), why, returnSnapshotOnDisk ? "; it stays in its saved game" : "");
            returnSnapshot = std::vector<uint8_t>();
            returnSnapshotOnDisk = false;
            break;
        case Replacement::None:
            break;
        }
        for (const StoppedRecording& stopped : stoppedRecordings)
            std::fprintf(stderr, "Recording \"%s\" not written: %s.\n", stopped.name.c_str(), why);
        stoppedRecordings.clear();
    }

    const char* Game::FindSaveRefusal() const
    {
        return Marrowgate::FindSaveRefusal({currentLevel.Get(), collisionEngine, physicsEngine.Get(),
                                            Camera::GetActiveListener(), GameObject::GetIdCounter(),
                                            &collisionAssets, &scriptCopies});
    }

    bool Game::WriteSaveFile(const Core::String& path)
    {
        // A save takes the place of the file at its name only when its load
        // would take it: checked before the write, and again after it. No
        // script runs in between: the records' "Save" hooks run once the
        // file is closed (Core::File::AtWriteEnd).
        const char* refusal = FindSaveRefusal();
        if (refusal == nullptr)
        {
            const bool written = Core::WriteWholeDiskFile(
                path, [this, &refusal](Core::File& file) { refusal = WriteCheckedSave(file); });
            if (written)
                return true;
            if (refusal == nullptr)
                refusal = "it could not be written whole (a missing folder, no room or no access)";
        }
        std::fprintf(stderr, "Saved game \"%s\" not written: %s; the file at that name is kept as it was.\n",
                     PAL::ToHostPath(path.c_str()).c_str(), refusal);
        return false;
    }

    const char* Game::WriteCheckedSave(Core::File& file)
    {
        Save(file);
        // A record refuses the file where no load would take it: an object
        // written inside another's record with riders, GUI records nested
        // deeper than a reader goes.
        const char* refusal =
            file.IsWriteRefused() ? "a record written into it is one no load takes" : FindSaveRefusal();
        if (refusal != nullptr)
            file.RefuseWrite();
        return refusal;
    }

    const char* Game::TakeSnapshot(std::vector<uint8_t>& bytes)
    {
        if (const char* refusal = FindSaveRefusal())
            return refusal;
        Core::MemoryFile file;
        if (const char* refusal = WriteCheckedSave(file))
            return refusal;
        bytes.assign(file.GetData(), file.GetData() + file.GetSize());
        return nullptr;
    }

    bool Game::ReadSaveFile(const Core::String& path)
    {
        Core::DiskFile file(path, Core::DiskFile::ReadMode);
        if (file.HasFailed())
            return false;
        return ReadSaveRecord(file);
    }

    // ------------------------------------------------------------ the record

    void Game::Save(Core::File& file)
    {
        file.WriteValue(static_cast<uint32_t>(collisionAssets.size()));
        for (Collision2D::CollisionActor* actor : collisionAssets)
            actor->Save(file);
        CollisionActorLinks::NameInRecords(*collisionEngine, collisionAssets, currentLevel.Get());
        collisionEngine->Save(file);
        file.WriteObject(currentLevel.Get());
        file.WriteValue(lastFrameDuration);
        file.WriteValue(resolutionWidth);
        file.WriteValue(resolutionHeight);
        file.WriteValue(currentLevelIndex);
        file.WriteValue(startingLevelIndex);
        file.WriteValue(pendingLevelIndex);
        WriteBool(file, levelSwitchPending);
        WriteBool(file, oneWayCollision);
        WriteBool(file, recording);
        Services::SaveHUD(hud, file);
        Core::WriteString(file, Core::String(GetWindow().GetTitle()));
        Camera::SaveActiveListener(file);
        file.WriteValue(GameObject::GetIdCounter());
        file.WriteValue(static_cast<uint32_t>(contactCallbackIsGame ? 1 : 0));
        file.WriteValue(static_cast<uint32_t>(physicsEngine->GetContactListUpdateData() == this ? 1 : 0));
        Core::WriteObjectPointer(file, physicsEngine.Get());
    }

    void Game::Load(Core::File& file)
    {
        if (!ReadSaveRecord(file))
            file.SetReadError();
    }

    namespace
    {
        // What a saved game holds beside its engines and level.
        struct SavedState
        {
            Core::SmartPtr<Level> level;
            double lastFrameDuration = 0.0;
            uint32_t resolutionWidth = 0;
            uint32_t resolutionHeight = 0;
            uint32_t currentLevelIndex = 0;
            uint32_t startingLevelIndex = 0;
            uint32_t pendingLevelIndex = 0;
            bool levelSwitchPending = false;
            bool oneWayCollision = false;
            bool recording = false;
            Core::String title;
            Core::SmartPtr<Camera> listener;
            uint32_t idCounter = 0;
            uint32_t contactCallbackIsGame = 0;
            uint32_t dataIsGame = 0;
            Core::SmartPtr<Physics2D::PhysicsEngine> physics;
            Services::PendingHUD hud;
        };

        bool ReadActors(Core::File& file, std::vector<Collision2D::CollisionActor*>& actors)
        {
            uint32_t count = 0;
            if (!file.ReadValue(count) || count > file.GetRemaining())
                return false;
            for (uint32_t i = 0; i < count; ++i)
                actors.push_back(new Collision2D::CollisionActor());
            for (Collision2D::CollisionActor* actor : actors)
            {
                if (!actor->Load(file))
                    return false;
            }
            return true;
        }

        bool ReadFields(Core::File& file, SavedState& state, uint32_t levelsCount)
        {
            bool ok = file.ReadValue(state.lastFrameDuration) && file.ReadValue(state.resolutionWidth) &&
                      file.ReadValue(state.resolutionHeight) && file.ReadValue(state.currentLevelIndex) &&
                      file.ReadValue(state.startingLevelIndex) && file.ReadValue(state.pendingLevelIndex) &&
                      ReadBool(file, state.levelSwitchPending) && ReadBool(file, state.oneWayCollision) &&
                      ReadBool(file, state.recording);
            if (!ok)
                return false;
            // The time step of the next frame comes from the duration, in
            // seconds as a float.
            if (!std::isfinite(state.lastFrameDuration) || state.lastFrameDuration < 0.0 ||
                state.lastFrameDuration / 1000.0 > std::numeric_limits<float>::max())
                return false;
            // A level index must name a level of this game.
            return state.currentLevelIndex < levelsCount && state.startingLevelIndex < levelsCount &&
                   state.pendingLevelIndex < levelsCount;
        }

        // Reads the whole record into state, the actors and the collision
        // engine given; false as soon as a part is damaged.
        bool ReadSavedState(Core::File& file, SavedState& state, std::vector<Collision2D::CollisionActor*>& actors,
                            Collision2D::CollisionEngine& collision, GUI::HUD* hud, uint32_t levelsCount)
        {
            if (!ReadActors(file, actors) || !collision.Load(file) || file.HasReadError())
                return false;
            CollisionActorLinks::LinkFromRecords(collision, actors);
            Core::ReadSmartPointer(file, state.level);
            if (!state.level || file.HasReadError() || !ReadFields(file, state, levelsCount))
                return false;
            state.hud = Services::ReadHUD(hud, file);
            if (!state.hud || file.HasReadError())
                return false;
            Core::ReadString(file, state.title);
            Core::ReadSmartPointer(file, state.listener);
            if (file.HasReadError() || !file.ReadValue(state.idCounter) ||
                !file.ReadValue(state.contactCallbackIsGame) || !file.ReadValue(state.dataIsGame))
                return false;
            Core::ReadSmartPointer(file, state.physics);
            // The game owns its engine alone: no other object of the file
            // may hold it (the file's reference and this one, nothing else).
            return state.physics && !file.HasReadError() && state.physics->GetReferenceCount() == 2;
        }

        // The id counter of a game the read left running, once put back: above
        // the ids of its objects. A loaded object's script ("Constructor",
        // "Load") may have put objects into the running level while the read
        // ran, with ids from the read's counter.
        void KeepIdsBelowTheCounter(const Level* level)
        {
            uint32_t next = GameObject::GetIdCounter();
            Level::ObjectList objects;
            if (level != nullptr)
                level->GetHeldGameObjects(objects);
            for (const GameObject* object : objects)
            {
                if (object->GetID() >= next && object->GetID() != std::numeric_limits<uint32_t>::max())
                    next = object->GetID() + 1;
            }
            GameObject::SetIdCounter(next);
        }

        // Whether the game a load made is one its save writes, by the
        // writer's own rules: the check a save makes first, and a trial
        // write of the level into memory that no record refuses (a holder
        // whose started script no longer runs while it holds managed
        // objects, say). The records' write-end calls (the scripts' "Save"
        // hooks) are not made.
        bool SavesBack(const LoadedGame& game, Level& level)
        {
            if (FindSaveRefusal(game) != nullptr)
                return false;
            Core::MemoryFile trial;
            trial.WriteObject(&level);
            trial.DropWriteEndCalls();
            return !trial.IsWriteRefused();
        }

        // Lets go of what was read; the level's objects leave the engines
        // they were read into.
        void DropSavedState(SavedState& state)
        {
            if (state.level)
                state.level->ReleaseLayers();
            state = SavedState();
        }
    }

    bool Game::ReadSaveRecord(Core::File& file)
    {
        // The session of a network game holds the level's objects and its
        // peers play the same level: it is never loaded over.
        if (IsNetworkGame())
            return false;
        // The file is read into engines of its own while the running game
        // is set aside (object loads and releases reach the game's engines).
        // Beside the game, the read changes the process values its records
        // set (the id counter, the listener, the engines' shared values).
        const Core::ProcessValueSnapshot running;
        Collision2D::CollisionEngine* liveCollision = collisionEngine;
        Core::SmartPtr<Physics2D::PhysicsEngine> livePhysics = std::move(physicsEngine);
        std::vector<Collision2D::CollisionActor*> liveAssets;
        liveAssets.swap(collisionAssets);
        const auto shown = sceneGraph->children.Copy();
        const std::size_t copiesKept = scriptCopies.size();
        collisionEngine = new Collision2D::CollisionEngine();
        physicsEngine = new Physics2D::PhysicsEngine();

        // The running level still holds the device's sources: what the read
        // would start waits until the load is taken.
        Services::HoldSoundStarts();
        SavedState state;
        bool ok = ReadSavedState(file, state, collisionAssets, *collisionEngine, hud, GetLevelsCount());
        // The engine read replaces the one the level was read into; the
        // game's reference keeps it alive until the objects read are gone.
        if (ok)
            physicsEngine = state.physics;
        // A record that failed is let go before the read ends, so that no
        // link is made into it. The read ends while the engines it was read
        // into are still in place: what nobody holds dies against them.
        if (!ok)
            DropSavedState(state);
        file.FinishRead();
        // Only a game whose every reference points at something it owns is
        // taken (the links exist once the read has ended), and only whole:
        // a link with an end that nothing of the game held (a viewport
        // looking through another level's camera, an object riding on one)
        // would come back empty. And only one its own save writes: a game
        // taken that no save writes could never be saved again.
        if (ok && (file.HasLostLinks() ||
                   !ValidateLoadedGame({state.level.Get(), collisionEngine, physicsEngine.Get(),
                                        state.listener.Get(), state.idCounter})))
        {
            ok = false;
            DropSavedState(state);
        }
        if (ok)
        {
            // The writer takes the level it writes for the game's current
            // one (what a load's start finds again is of that level): for
            // the trial, the loaded level is. No script runs meanwhile.
            std::swap(currentLevel, state.level);
            const bool savesBack = SavesBack({currentLevel.Get(), collisionEngine, physicsEngine.Get(),
                                              state.listener.Get(), state.idCounter, &collisionAssets, &scriptCopies},
                                             *currentLevel);
            std::swap(currentLevel, state.level);
            if (!savesBack)
            {
                ok = false;
                DropSavedState(state);
            }
        }
        // A level's release empties the scene graph, which still shows the
        // running level: its nodes are put back.
        sceneGraph->RemoveAllChildren();
        for (const Core::SmartPtr<Engine::Node>& node : shown)
            sceneGraph->AddChild(node);

        if (!ok)
        {
            Services::DropHeldSounds();
            ClearCollisionAssets();
            delete collisionEngine;
            collisionEngine = liveCollision;
            physicsEngine = std::move(livePhysics);
            collisionAssets.swap(liveAssets);
            running.PutBack();
            // Copies the read's scripts made and placed nowhere end with
            // the game that was read.
            scriptCopies.resize(copiesKept);
            KeepIdsBelowTheCounter(currentLevel.Get());
            return false;
        }

        state.physics = nullptr;
        // The process values the read took from the file, the saved id
        // counter and the saved listener (a camera of the level, or none):
        // the running level's end below changes some of them.
        GameObject::SetIdCounter(state.idCounter);
        Camera::SetActiveListener(state.listener.Get());
        const Core::ProcessValueSnapshot loaded;

        // End the running level with its own engines, then take the new ones.
        Collision2D::CollisionEngine* loadedCollision = collisionEngine;
        Core::SmartPtr<Physics2D::PhysicsEngine> loadedPhysics = std::move(physicsEngine);
        std::vector<Collision2D::CollisionActor*> loadedAssets;
        loadedAssets.swap(collisionAssets);
        collisionEngine = liveCollision;
        physicsEngine = std::move(livePhysics);
        collisionAssets.swap(liveAssets);
        // A switch asked while the running game is taken over (the old
        // level's and its objects' OnEnd, a control's destructor, the
        // factory's reset) outlives the load: it is the loaded game's next.
        levelSwitchPending = false;
        UnloadLevel(false);
        Services::TakeHUD(hud, state.hud);
        if (levelFactory)
            levelFactory->ResetLevelData();
        const bool switchAskedInTakeOver = levelSwitchPending;
        const uint32_t levelAskedInTakeOver = pendingLevelIndex;
        delete collisionEngine;
        ReleasePhysicsEngine();
        collisionEngine = loadedCollision;
        physicsEngine = std::move(loadedPhysics);
        collisionAssets.swap(loadedAssets);
        loaded.PutBack();

        currentLevel = state.level;
        currentLevel->AttachLayersToSceneGraph();
        // The running level's end released every source and all sound data,
        // also the data the saved game's sounds took while they were read.
        Services::StartHeldSounds();
        lastFrameDuration = state.lastFrameDuration;
        resolutionWidth = state.resolutionWidth;
        resolutionHeight = state.resolutionHeight;
        currentLevelIndex = state.currentLevelIndex;
        startingLevelIndex = state.startingLevelIndex;
        pendingLevelIndex = switchAskedInTakeOver ? levelAskedInTakeOver : state.pendingLevelIndex;
        levelSwitchPending = switchAskedInTakeOver || state.levelSwitchPending;
        oneWayCollision = state.oneWayCollision;
        recording = state.recording;
        GetWindow().SetTitle(state.title.c_str());
        contactCallbackIsGame = state.contactCallbackIsGame == 1;
        if (contactCallbackIsGame)
            physicsEngine->SetContactListUpdate(&Game::ContactCallback);
        if (state.dataIsGame == 1)
            physicsEngine->SetContactListUpdateData(this);
        RelinkBodies();
        return true;
    }

    void Game::RelinkBodies()
    {
        std::vector<Physics2D::RigidBody*> bodies;
        for (const Core::SmartPtr<Physics2D::RigidBody>& body : physicsEngine->GetRigidBodies())
            bodies.push_back(body.Get());
        std::vector<Physics2D::RigidBody*> present;
        for (Physics2D::RigidBody* body : bodies)
        {
            if (body != nullptr)
                present.push_back(body);
        }
        GameObject::RestorePhysicsCallbacks(present);

        if (!currentLevel)
            return;
        // Objects still waiting to join their layer own bodies too.
        Level::ObjectList objects;
        currentLevel->GetHeldGameObjects(objects);
        for (std::size_t slot = 0; slot < bodies.size(); ++slot)
        {
            if (bodies[slot] == nullptr)
                continue;
            for (GameObject* object : objects)
            {
                if (object->GetPhysicsId() == slot + 1)
                    object->LinkLoadedBody(*bodies[slot]);
            }
        }
    }
}

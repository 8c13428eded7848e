/*
 * Runs a game from its first level to its shutdown and turns collision results into physics
 * contacts. Update measures time and passes the step to UpdateFrame, which first settles deferred
 * work (replay files, saves, a level switch), then runs input, hooks, the level, physics,
 * collision and drawing. Hooks may ask for a switch or a shutdown at nearly any point, so
 * GoToLevel only records an index for the next frame, and Shutdown inside an entry only sets a
 * flag that the last EntryScope to close acts on. The contact dispatch in the second half lives by
 * the same caution: it looks everything up again after each call to OnContact.
 */
#include "Marrowgate_Game.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionResults.h"
#include "Collision_MainCollisionObject.h"
#include "Core_Clock.h"
#include "PAL_FileReplacement.h"
#include "PAL_FileSystem.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_GameServices.h"
#include "Marrowgate_Level.h"
#include "Physics_Contact.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Renderer_Texture.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace Marrowgate
{
    // Set by the constructor and cleared by the destructor only if it still points to that game,
    // so the game made last wins and an older one does not erase it.
    Game* Game::instance = nullptr;
    // Carries an answer from OnContact back to the dispatch: cleared before each OnContact call,
    // read after it, and cleared again once the contact callback is through.
    bool Game::oneWayCollision = false;

    // Textures of levels left behind stay uploaded up to this size, so that
    // coming back to a level finds its pictures ready.
    constexpr size_t TextureRetentionBytes = size_t{256} << 20;

    // Creates no level: the first Update does that. The factory must be stored before
    // GetLevelsCount is asked, since the count comes from it.
    Game::Game(LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startingLevel)
        : Engine::RenderingApplication(settings)
    {
        hud = Services::CreateHUD();
        instance = this;
        levelFactory = factory;
        lastTime = Core::GetTime();
        lastFrameDuration = 0.0;
        sceneGraph = new Engine::SceneGraph(GetRenderer().Get());
        // An index out of range falls back to 0: with 5 levels, 4 is kept and 5 becomes 0.
        startingLevelIndex = startingLevel < GetLevelsCount() ? startingLevel : 0;
        currentLevelIndex = startingLevelIndex;
        collisionEngine = new Collision2D::CollisionEngine();
        physicsEngine = new Physics2D::PhysicsEngine();
        // The callback is static, so the game travels as the data word beside it.
        // ReleasePhysicsEngine takes both out again.
        physicsEngine->SetContactListUpdate(&Game::ContactCallback);
        physicsEngine->SetContactListUpdateData(this);
        contactCallbackIsGame = true;
        soundEngine = Services::CreateSoundEngine();
        network = Services::CreateNetwork();
        resolutionWidth = static_cast<uint32_t>(settings.width);
        resolutionHeight = static_cast<uint32_t>(settings.height);
        // 256 shifted left by 20 bits is 268,435,456 bytes. The setting is not tied to this
        // object, so the destructor puts it back to 0.
        Renderer::SetTextureRetention(TextureRetentionBytes);
    }

    // Shuts down here if nobody did before. By then the derived part of the object is destroyed,
    // so a virtual call made from here reaches Game's own version of a hook.
    Game::~Game()
    {
        if (!shutDown)
            Shutdown();
        Renderer::SetTextureRetention(0);
        if (instance == this)
            instance = nullptr;
    }

    // Scripts reach the game only from here. A game its maker counts
    // (Engine::Main holds it through a counted reference) is counted already;
    // one its maker holds otherwise (a local object, a unique pointer) is
    // then marked, so that no counted reference a script hands elsewhere can
    // end it.
    void Game::PushToScript(lua_State* state)
    {
        if (GetReferenceCount() == 0)
            SetHeldUncounted();
        PushObjectToScript(state, this, "Game");
    }

    uint32_t Game::GetLevelsCount() const
    {
        // Without a factory, as after Shutdown, the count is 0 and GoToLevel turns down any index.
        return levelFactory ? levelFactory->GetLevelsCount() : 0;
    }

    Core::String Game::GetDirectory()
    {
        Core::String directory = PAL::GetExecutableDirectory();
        // Trailing separators go, so that callers can append "\\Saves" and the like without
        // doubling them. An empty path stays empty.
        while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
            directory.pop_back();
        return directory;
    }

    Core::String Game::GetExecutableName()
    {
        return PAL::GetExecutableName();
    }

    void Game::SetTitle(const Core::String& text)
    {
        GetWindow().SetTitle(text.c_str());
    }

    void Game::SetIcon(const Core::String& path)
    {
        GetWindow().SetIcon(path.c_str());
    }

    void Game::SetMasterVolume(float volume)
    {
        // Out of range volumes are pulled to the nearest limit: 12 becomes 10 and -1 becomes 0.
        Services::SetMasterVolume(soundEngine, std::clamp(volume, 0.0f, 10.0f));
    }

    float Game::GetMasterVolume() const
    {
        return Services::GetMasterVolume(soundEngine);
    }

    std::vector<Collision2D::CollisionActor*> Game::GetCollisionAssets() const
    {
        // The caller gets a copy of the list, but the actors in it still belong to the game and
        // die at the next ClearCollisionAssets.
        return collisionAssets;
    }

    void Game::AddCollisionAsset(Collision2D::CollisionActor* actor)
    {
        // From here on the game owns the actor. Adding the same one twice does no harm, because
        // ClearCollisionAssets merges duplicates before it deletes.
        if (actor != nullptr)
            collisionAssets.push_back(actor);
    }

    void Game::ClearCollisionAssets()
    {
        // An actor does not own its animations, nor an animation its frames:
        // the game frees all three, each once, though a script may have added
        // one of them to a second actor or animation.
        std::set<Collision2D::CollisionActor*> actors(collisionAssets.begin(), collisionAssets.end());
        std::set<Collision2D::CollisionAnimation*> animations;
        std::set<Collision2D::CollisionFrame*> frames;
        // Frames are reached through animations and animations through actors, so everything is
        // gathered before anything is deleted. Two actors sharing one animation of 3 frames leave
        // one animation and 3 frames in the sets, each deleted once.
        for (Collision2D::CollisionActor* actor : actors)
        {
            for (Collision2D::CollisionAnimation* animation : actor->animations)
            {
                animations.insert(animation);
                frames.insert(animation->frames.begin(), animation->frames.end());
            }
        }
        collisionAssets.clear();
        for (Collision2D::CollisionFrame* frame : frames)
            delete frame;
        for (Collision2D::CollisionAnimation* animation : animations)
            delete animation;
        for (Collision2D::CollisionActor* actor : actors)
            delete actor;
    }

    void Game::AddManagedObject(Core::Object* object, const Core::String& objectName)
    {
        if (object == nullptr)
            return;
        // Object and name share the same index in two parallel lists, so a null object must add to
        // neither. A level switch leaves both lists alone; Shutdown clears them.
        managedObjects.emplace_back(object);
        managedObjectNames.push_back(objectName);
    }

    void Game::KeepScriptCopy(Core::Object* copy)
    {
        // Takes in only a copy that nobody holds yet. One that is counted or marked as held
        // elsewhere has an owner already.
        if (copy == nullptr || copy->GetReferenceCount() > 0 || copy->IsHeldUncounted())
            return;
        ForgetPlacedScriptCopies();
        scriptCopies.emplace_back(copy);
    }

    void Game::ForgetPlacedScriptCopies()
    {
        // The list's own reference counts as 1. When something else takes the copy the count rises
        // to 2 and the entry can go, leaving the new holder as owner. A copy nobody takes stays
        // until the level is unloaded or the game shuts down.
        std::erase_if(scriptCopies,
                      [](const Core::SmartPtr<Core::Object>& kept) { return kept->GetReferenceCount() > 1; });
    }

    // The default answer accepts the contact with the same values the dispatch fills in
    // beforehand. Returning false drops that one contact point. For a hit on a static shape b is
    // null, so a replacement must check it.
    bool Game::OnContact(GameObject* a, GameObject* b, float& restitution, float& friction)
    {
        (void)a;
        (void)b;
        restitution = 0.3f;
        friction = 0.5f;
        return true;
    }

    // ------------------------------------------------------------------ frame

    void Game::StartFirstLevel()
    {
        // Update comes here on each call while there is no level, so a factory that returned null
        // is asked again the next time.
        currentLevel = levelFactory ? levelFactory->CreateLevel(currentLevelIndex) : nullptr;
        // A factory without that level leaves the game without one; the game
        // still starts only once. Its start first settles what unfinished
        // writes left in its saves (a recording whose process died while its
        // files took their places is put back), before any script looks.
        if (!gameStarted)
        {
            PAL::SettleUnfinishedWrites((GetDirectory() + "\\Saves").c_str());
            OnGameStart();
        }
        gameStarted = true;
        if (currentLevel)
            currentLevel->OnStart();
        SettleTextures();
        // The clock restarts after loading, so the time spent on it does not show up as one huge
        // step.
        lastTime = Core::GetTime();
    }

    void Game::SettleTextures()
    {
        // Pending loads are finished before the trim, so that it works on the complete set of
        // textures. Callers come here after the new level's OnStart, when its textures have been
        // asked for.
        Renderer::FinishTextureLoads();
        Renderer::TrimTextures();
    }

    void Game::Update()
    {
        // An ended game has nothing left to run.
        if (shutDown || shuttingDown)
            return;
        // Keeps a shutdown asked for by a hook below from running until this function is done with
        // the members it still writes.
        EntryScope scope(*this);
        if (!currentLevel)
            StartFirstLevel();
        // The step is the duration measured by the previous call, in milliseconds: 16 gives 0.016
        // seconds. On the first call it is 0, so that call only measures and no frame runs.
        const float dt = static_cast<float>(lastFrameDuration / 1000.0);
        if (dt != 0.0f)
            UpdateFrame(dt);
        const double now = Core::GetTime();
        lastFrameDuration = now - lastTime;
        lastTime = now;
    }

    void Game::UpdateFrame(float dt)
    {
        if (shutDown || shuttingDown)
            return;
        // UpdateFrame has its own check and scope, so it keeps the same rules when called without
        // Update. Called from Update it is the inner of two entries.
        EntryScope scope(*this);
        // Deferred work comes before any level pointer is taken for this frame, because a switch
        // releases the level that the rest of the frame runs on.
        FlushReplayRecording();
        LoadReplayRecording();
        ProcessPendingSaveLoad();
        PerformLevelSwitch();
        ForgetPlacedScriptCopies();

        // The step goes in by reference, so a playing replay can replace it before the HUD, the
        // recording and the level use it.
        ReadInput(dt);
        Services::UpdateHUD(hud, dt);
        RecordReplayFrame(dt);
        OnUpdate(dt);

        Level* level = currentLevel.Get();
        if (level != nullptr)
        {
            level->UpdateFrame(dt);
            level->PostUpdate(dt);
            level->PrePhysicsUpdate(dt);
        }
        physicsEngine->Update(dt);
        collisionEngine->Update(dt);
        // This hook sits between the collision pass and the physics engine's second step, so it
        // sees this frame's collision results before that step runs.
        OnPostCollision(dt);
        physicsEngine->PostCollisionUpdate(dt);
        Services::UpdateNetwork(network, dt);
        UpdateOnlineSessions();

        // A hook above may have asked for a switch; the level itself stays
        // until the next frame starts.
        level = currentLevel.Get();
        // The nodes are synced after physics and collision and before the scene graph updates, so
        // that the picture shows where objects ended up in this frame.
        if (level != nullptr)
            level->SyncNodes();
        sceneGraph->Update(dt);
        DrawFrame();
    }

    void Game::ReadInput(float& dt)
    {
        // During a replay the mouse is not polled, while the keyboard still is. The replayed frame
        // comes last, so live input read here does not replace it.
        if (!playing && GetMouse())
            GetMouse()->Update();
        if (GetKeyboard())
            GetKeyboard()->Update();
        if (playing)
            PlayReplayFrame(dt);
    }

    void Game::DrawFrame()
    {
        Level* level = currentLevel.Get();
        if (level != nullptr)
        {
            // A level that does not ask for clearing draws over what the back buffer holds. The
            // HUD is drawn after the level, hence on top, and also when there is no level.
            if (level->GetClearBackBuffer())
                sceneGraph->ClearScreen(level->GetClearColor());
            level->Render(0.0f);
        }
        Services::DrawHUD(hud);
    }

    void Game::UpdateOnlineSessions()
    {
        Services::CollectOwnSessions(network, onlineSessions);
    }

    // ---------------------------------------------------------- level switch

    void Game::UnloadLevel(bool clearHUD)
    {
        if (clearHUD)
            Services::ClearHUD(hud);
        if (currentLevel)
        {
            // The objects end first, then the level's OnEnd runs while its layers still exist, and
            // only then are the layers released.
            currentLevel->EndObjects();
            currentLevel->OnEnd();
            currentLevel->ReleaseLayers();
            currentLevel = nullptr;
        }
        collisionEngine->Clear();
        physicsEngine->Reset();
        Services::ReleaseAllSources(soundEngine);
        if (GetKeyboard())
            GetKeyboard()->Reset();
        if (GetMouse())
            GetMouse()->Reset();
        // The actors are deleted outright, whoever still points to them, so this waits until the
        // level and the collision engine have been cleared.
        ClearCollisionAssets();
        scriptCopies.clear();
    }

    void Game::PerformLevelSwitch()
    {
        if (!levelSwitchPending)
            return;
        // A switch asked while this one is carried out (the old level's
        // OnEnd, the factory's CreateLevel, the new level's OnStart) is the
        // next frame's.
        levelSwitchPending = false;
        // The index is copied out first, because the old level's OnEnd may ask for another switch
        // and overwrite the pending one.
        const uint32_t index = pendingLevelIndex;
        UnloadLevel();
        // Set after the unload, so OnEnd still sees the old index. Leaving level 2 for 5, a
        // GoToNextLevel in OnEnd asks for 3, not 6.
        currentLevelIndex = index;
        if (levelFactory)
            levelFactory->ResetLevelData();
        const bool networkGame = Services::IsNetworkGame(network);
        if (networkGame)
            Services::ForgetNetworkLevel(network);
        // Must come before CreateLevel, or the new level's objects would go on counting from the
        // old level's ids.
        GameObject::ResetIdCounter();
        currentLevel = levelFactory ? levelFactory->CreateLevel(currentLevelIndex) : nullptr;
        if (currentLevel)
            currentLevel->OnStart();
        SettleTextures();
        // A client asks for the state after its own level has been created and started, not while
        // it is being built.
        if (networkGame && !Services::IsServer(network))
            Services::RequestFullState(network);
        // As at the first start, loading time is kept out of the next step.
        lastTime = Core::GetTime();
    }

    // ------------------------------------------------------------- navigation

    void Game::GoToLevel(uint32_t index)
    {
        // A bad index is ignored silently, while a request made once the shutdown has begun is
        // reported on stderr. Of several requests in one frame the last one wins.
        if (index >= GetLevelsCount() || RefusedForTheEnd("Switch to level", std::to_string(index).c_str(), false))
            return;
        pendingLevelIndex = index;
        levelSwitchPending = true;
    }

    void Game::GoToLevelByName(const Core::String& name)
    {
        uint32_t index = 0;
        if (levelFactory && levelFactory->GetLevelIndex(name, index))
            GoToLevel(index);
    }

    void Game::GoToNextLevel()
    {
        // On the last level the next index is out of range and nothing happens; there is no wrap
        // to the first. It counts from the current level, not the pending one, so two calls in one
        // frame move one level on.
        GoToLevel(currentLevelIndex + 1);
    }

    void Game::GoToPreviousLevel()
    {
        // The index is unsigned, so 0 - 1 would give 4294967295 instead of a negative number.
        if (currentLevelIndex > 0)
            GoToLevel(currentLevelIndex - 1);
    }

    void Game::GoToLastLevel()
    {
        if (GetLevelsCount() > 0)
            GoToLevel(GetLevelsCount() - 1);
    }

    void Game::GoToFirstLevel()
    {
        GoToLevel(0);
    }

    void Game::GoToStartingLevel()
    {
        GoToLevel(startingLevelIndex);
    }

    void Game::RestartLevel()
    {
        // Goes through the same pending switch, so the level is unloaded and created anew at the
        // start of the next frame.
        GoToLevel(currentLevelIndex);
    }

    // ---------------------------------------------------------------- network

    bool Game::NetworkStart(const Core::String& gameName)
    {
        EntryScope scope(*this);
        // The result is ignored on purpose of the order here: a start without a running network is
        // allowed, unlike in HostNetworkGame.
        Services::ShutdownNetwork(network);
        return Services::StartNetwork(network, false, gameName, Core::String());
    }

    bool Game::HostNetworkGame(const Core::String& gameName, const Core::String& sessionName,
                               const Core::String& password, int32_t maxPlayers)
    {
        EntryScope scope(*this);
        // Hosting follows a NetworkStart: without an active layer it fails.
        if (!Services::ShutdownNetwork(network))
            return false;
        // A failure from here on leaves the earlier network closed; it is not started again.
        if (!Services::StartNetwork(network, true, gameName, password))
            return false;
        return Services::HostNetwork(network, sessionName, maxPlayers);
    }

    bool Game::NetworkShutdown()
    {
        // Ending the network may reach hooks that ask for a shutdown; the scope puts that off
        // until this call is over.
        EntryScope scope(*this);
        return Services::ShutdownNetwork(network);
    }

    bool Game::IsNetworkGame() const
    {
        return Services::IsNetworkGame(network);
    }

    bool Game::IsServer() const
    {
        return Services::IsServer(network);
    }

    bool Game::NetworkMessageCallback(NetMessage* message)
    {
        if (instance == nullptr)
            return false;
        bool result = true;
        Services::DispatchMessage(message, result);
        return result;
    }

    // --------------------------------------------------------------- shutdown

    void Game::ClearReplayFrames()
    {
        replayFrames.clear();
    }

    void Game::DiscardRecording()
    {
        recording = false;
        recordingName = Core::String();
        recordingSnapshotAsked = false;
        // Assigning an empty vector, rather than clearing it, also gives up the snapshot's memory.
        recordingSnapshot = std::vector<uint8_t>();
    }

    Game::EntryScope::~EntryScope()
    {
        // The depth is lowered before the test, because Shutdown itself refuses to run above 0. A
        // hook inside UpdateFrame under Update asks at depth 2: the inner scope leaves 1 and does
        // nothing, the outer reaches 0 and shuts down.
        if (--game.entryDepth == 0 && game.shutdownRequested)
            game.Shutdown();
    }

    void Game::Shutdown()
    {
        // A hook that the shutdown's own end of the network game reaches
        // finds it under way.
        if (shutDown || shuttingDown)
            return;
        // Inside the frame or a network entry (a hook of the game, a level,
        // an object, a GUI control, a network hook), the call below the hook
        // still runs on what a shutdown frees: the last entry out carries it
        // out.
        if (entryDepth > 0 || Services::IsNetworkInCall(network))
        {
            shutdownRequested = true;
            return;
        }
        // Set before any hook runs, so a second Shutdown returns at once and level switches are
        // refused. It is not reset afterwards.
        shuttingDown = true;
        shutdownRequested = false;
        // The network ends while the level is still there, so hooks it reaches find their objects
        // alive.
        Services::ShutdownNetwork(network);
        if (currentLevel)
        {
            currentLevel->EndObjects();
            currentLevel->OnEnd();
            OnGameEnd();
        }
        // Saves and recordings are finished after the end hooks but before the layers are
        // released, while there is still a level to write about.
        CarryOutEndRequests();
        Services::DestroyHUD(hud);
        hud = nullptr;
        if (currentLevel)
        {
            // Layers go before the collision assets and the engines below, which their objects may
            // still refer to.
            currentLevel->ReleaseLayers();
            currentLevel = nullptr;
        }
        ClearCollisionAssets();
        levelFactory = nullptr;
        Services::DestroyNetwork(network);
        network = nullptr;
        Services::DestroySoundEngine(soundEngine);
        soundEngine = nullptr;
        ReleasePhysicsEngine();
        delete collisionEngine;
        collisionEngine = nullptr;
        ClearReplayFrames();
        managedObjects.clear();
        managedObjectNames.clear();
        scriptCopies.clear();
        shutDown = true;
    }

    void Game::CarryOutEndRequests()
    {
        // A recording still running is written whole, as at a stop.
        if (recording)
            ReplayRecordingStop();
        FlushReplayRecording();
        // The path is emptied before the write starts, so the same request cannot be carried out
        // twice.
        if (!savePath.empty())
            WriteSaveFile(std::exchange(savePath, Core::String()));
        RefusePendingRequests("the game ended first");
        // Closed only after the pending work is done; from here RefusedForTheEnd turns down even
        // requests that may be taken while ending.
        requestsClosed = true;
    }

    // Returns true when the caller must drop its request. In OnEnd during a shutdown, GoToLevel(3)
    // prints: Switch to level "3" refused: the game is ending. Requests passed with
    // takenWhileEnding still get through until requestsClosed is set.
    bool Game::RefusedForTheEnd(const char* request, const Core::String& name, bool takenWhileEnding) const
    {
        const char* why = nullptr;
        if (requestsClosed)
            why = "the game has ended";
        else if (shuttingDown && !takenWhileEnding)
            why = "the game is ending";
        if (why == nullptr)
            return false;
        std::fprintf(stderr, "%s \"%s\" refused: %s.\n", request, name.c_str(), why);
        return true;
    }

    void Game::ReleasePhysicsEngine()
    {
        // Unhooks only a callback whose data word is this game, leaving one set by somebody else
        // in place. Were it left in, an engine still held elsewhere would call back with a pointer
        // to a game that is gone.
        if (physicsEngine && physicsEngine->GetContactListUpdateData() == this)
        {
            physicsEngine->SetContactListUpdate(nullptr);
            physicsEngine->SetContactListUpdateData(nullptr);
        }
        physicsEngine = nullptr;
    }

    // ------------------------------------------------------- contact callback

    namespace
    {
        // Where one shape hit of an object sits in its results: a sprite
        // hit's segment or circle entry, or a hit on a static segment or
        // circle (entry unused).
        struct ShapeHitPlace
        {
            bool sprite = false;
            bool circle = false;
            // Places are kept as indices, not pointers, so that the hit can be looked up again
            // after OnContact has changed the results.
            int32_t record = 0;
            int32_t entry = 0;
        };

        template <class Entry>
        const Collision2D::SHAPE_C* ContactEntryAt(const Core::PooledVector<Entry>& entries, int32_t count, int32_t n)
        {
            // The smaller of count and size limits the index: a count of 6 over 4 entries allows 0
            // to 3, and a count of 2 over 8 entries allows 0 and 1.
            const int32_t filled = std::min<int32_t>(count, static_cast<int32_t>(entries.size()));
            return n >= 0 && n < filled ? &entries[static_cast<std::size_t>(n)] : nullptr;
        }

        const Collision2D::SHAPE_C* ShapeHitAt(const CollisionQuery& hits, const ShapeHitPlace& place)
        {
            if (!place.sprite)
            {
                // For static shapes a null result is also what ends the loops in Dispatch, which
                // ask for one record after another without a count.
                if (place.circle)
                    return hits.GetCollidedCircleData(place.record);
                return hits.GetCollidedLineSegmentData(place.record);
            }
            const Collision2D::DGEO_C* record = hits.GetCollidedGeometryData(place.record);
            if (record == nullptr)
                return nullptr;
            if (place.circle)
                return ContactEntryAt(record->circles, record->currentCirclesNumber, place.entry);
            return ContactEntryAt(record->lineSegments, record->currentLineSegmentsNumber, place.entry);
        }

        // One object's contacts, asked of the game hit by hit. The game's
        // OnContact may change anything (remove or replace a collision
        // object, remove bodies, destroy objects): nothing read before it is
        // used after it unless read and checked again, and the object's
        // dispatch ends once its body, its hit or its partner is no longer
        // the one it began with.
        class ObjectContacts
        {
        public:
            ObjectContacts(Game& game, Physics2D::PhysicsEngine& engine, std::size_t slot, GameObject& a)
                : game(game), engine(engine), slot(slot), a(a)
            {
            }

            void Dispatch()
            {
                for (int32_t i = 0; StillAsking(); ++i)
                {
                    const CollisionQuery hits = a.GetCollisionResults();
                    if (i >= hits.GetNumberOfCollidedSprites(true))
                        break;
                    GameObject* b = hits.GetCollidedSprite(i, true);
                    // False ends the whole dispatch, static hits included, since the sprite hits
                    // being walked are no longer the same.
                    if (b != nullptr && !DispatchSprite(hits, i, *b))
                        return;
                }
                const Math::Point2D none(0.0f, 0.0f);
                for (bool circle : {false, true})
                {
                    // Segments come first, then circles. A vanished hit ends only the inner loop
                    // here; the circles are still tried if the body is in place. With no partner,
                    // the second position is passed as zero.
                    for (int32_t i = 0; StillAsking(); ++i)
                    {
                        const ShapeHitPlace place{false, circle, i, 0};
                        const Collision2D::SHAPE_C* record = ShapeHitAt(a.GetCollisionResults(), place);
                        if (record == nullptr || !AddShapeContacts(place, nullptr, record->contactPosition, none))
                            break;
                    }
                }
            }

        private:
            bool StillAsking() const
            {
                const Physics2D::PhysicsEngine::BodyTable& bodies = engine.GetRigidBodies();
                // Compares the address of a without reading a, so the test also works after the
                // object was destroyed. It must come before any use of a.
                return slot < bodies.size() && bodies[slot] && bodies[slot]->GetUserData() == &a;
            }

            bool DispatchSprite(const CollisionQuery& hits, int32_t i, GameObject& b)
            {
                const Collision2D::DGEO_C& record = *hits.GetCollidedGeometryData(i);
                // Positions and entry counts are copied before the first call out, because the
                // record may be gone after it. The second position comes from b's own record of
                // its hit with a.
                const Math::Point2D positionA = record.contactPosition;
                const Math::Point2D positionB = b.GetCollisionResults().FindGeometryHitOf(&a)->contactPosition;
                const int32_t segments = std::min<int32_t>(record.currentLineSegmentsNumber,
                                                           static_cast<int32_t>(record.lineSegments.size()));
                const int32_t circles =
                    std::min<int32_t>(record.currentCirclesNumber, static_cast<int32_t>(record.circles.size()));
                for (int32_t e = 0; e < segments; ++e)
                {
                    if (!AddShapeContacts(ShapeHitPlace{true, false, i, e}, &b, positionA, positionB))
                        return false;
                }
                for (int32_t e = 0; e < circles; ++e)
                {
                    if (!AddShapeContacts(ShapeHitPlace{true, true, i, e}, &b, positionA, positionB))
                        return false;
                }
                return true;
            }

            // The shape hit at place while a still asks and, for a sprite
            // hit, b is still its partner; else null.
            const Collision2D::SHAPE_C* CurrentHit(const ShapeHitPlace& place, const GameObject* b) const
            {
                // The order matters: a may be read only once its body is known to be in place, and
                // b is merely compared, not read.
                if (!StillAsking())
                    return nullptr;
                const CollisionQuery hits = a.GetCollisionResults();
                if (b != nullptr && hits.GetCollidedSprite(place.record, true) != b)
                    return nullptr;
                return ShapeHitAt(hits, place);
            }

            // False once a call out changed what the dispatch walks.
            bool AddShapeContacts(const ShapeHitPlace& place, GameObject* b, const Math::Point2D& positionA,
                                  const Math::Point2D& positionB)
            {
                for (int32_t j = 0;; ++j)
                {
                    const Collision2D::SHAPE_C* entry = CurrentHit(place, b);
                    if (entry == nullptr)
                        return false;
                    // At most 4 points are read, indices 0 to 3: a count of 6 gives 4 and a
                    // negative one gives none, which ends the hit normally.
                    if (j >= std::clamp(entry->numberOfIntersectedPoints, 0, 4))
                        return true;
                    // Copied before OnContact, after which the entry may no longer exist.
                    const Math::Point2D point = entry->contactPoint[j];
                    const Math::Vector2D normal = entry->normal[j];
                    const float penetration = entry->penetrationDistance;
                    float restitution = 0.3f;
                    float friction = 0.5f;
                    // Cleared for each point, so that a one-way answer for one contact does not
                    // carry over to the next.
                    Game::SetOneWayCollision(false);
                    if (!game.OnContact(&a, b, restitution, friction))
                        continue;
                    // Both objects are read below for their physics ids, so they are checked once
                    // more after the call out.
                    if (CurrentHit(place, b) == nullptr)
                        return false;
                    Core::SmartPtr<Physics2D::Contact> contact =
                        new Physics2D::Contact(point, normal, positionA, positionB, penetration, restitution, friction,
                                               b != nullptr ? 1 : 0);
                    // A one-way or static contact names only a's body. With ids 4 and 7 the pair
                    // is normally 4 and 7, but one-way it is 4 and 0. The null test comes first,
                    // as b is read only when the contact is not one-way.
                    const bool oneWay = b == nullptr || Game::GetOneWayCollision();
                    engine.AddContact(a.GetPhysicsId(), oneWay ? 0 : b->GetPhysicsId(), contact);
                }
            }

            Game& game;
            Physics2D::PhysicsEngine& engine;
            const std::size_t slot;
            GameObject& a;
        };
    }

    void Game::ContactCallback(Physics2D::PhysicsEngine* engine, void* gameWord)
    {
        Game* game = static_cast<Game*>(gameWord);
        if (engine == nullptr || game == nullptr)
            return;
        // The table is read again for every slot: OnContact may add or
        // remove bodies.
        for (std::size_t slot = 0; slot < engine->GetRigidBodies().size(); ++slot)
        {
            const Physics2D::PhysicsEngine::BodyTable& bodies = engine->GetRigidBodies();
            if (!bodies[slot])
                continue;
            // Bodies without an object behind them are skipped. The slot is passed along so that
            // the dispatch can tell whether this body is still there.
            if (auto* a = static_cast<GameObject*>(bodies[slot]->GetUserData()))
                ObjectContacts(*game, *engine, slot, *a).Dispatch();
        }
        oneWayCollision = false;
    }
}

/*
 * Wraps an engine sprite as a game object: playback calls are forwarded to it, and it hangs as a
 * child of the object's scene node. The engine sprite comes from a list of animations, from the
 * sprite being copied, or from Load. Each frame UpdateFrame hands the shown animation, frame and
 * flips to the collision object, then refreshes the debug lines and circles, which are separate
 * objects in the layer held here by counted references. Save and Load must walk the same fields in
 * the same order, as must NetworkSyncSend and NetworkSyncReceive.
 */
#include "Marrowgate_Sprite.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_CollisionActorLinks.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_ShownObjects.h"

#include <algorithm>

namespace Marrowgate
{
    namespace
    {
        // Ties the name that GetClassName returns to Create, so both strings have to stay the
        // same.
        const Core::ClassRegistrar spriteRegistrar("Marrowgate::Sprite", &Sprite::Create);

        bool IsSprite(GameObject* object)
        {
            // A null object gives false, since dynamic_cast of a null pointer is null;
            // LoadCollidedSprites relies on this for hits it cannot find.
            return dynamic_cast<Sprite*>(object) != nullptr;
        }

        // A count, then the shapes still in the layer, by reference: one
        // that has left is not part of the game (the sprite makes it again).
        template <class Shape>
        void WriteShownShapes(Core::File& file, const std::vector<Core::SmartPtr<Shape>>& shapes, const Layer* layer)
        {
            // Collected first because the count stands before the shapes in the record: of three
            // shapes with one gone from the layer, it writes 2 and then two references.
            std::vector<Shape*> shown;
            for (const Core::SmartPtr<Shape>& shape : shapes)
            {
                if (ShownObjects::IsInLayer(shape.Get(), layer))
                    shown.push_back(shape.Get());
            }
            file.WriteValue(static_cast<uint32_t>(shown.size()));
            for (Shape* shape : shown)
                file.WriteObject(shape);
        }

        // The sprite holds what it reads: a shape that is not (or no longer)
        // in its layer is made again at its next frame.
        template <class Shape>
        bool ReadShownShapes(Core::File& file, std::vector<Core::SmartPtr<Shape>>& shapes)
        {
            shapes.clear();
            uint32_t count = 0;
            if (!RecordIO::ReadCount(file, count))
                return false;
            for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
            {
                Core::SmartPtr<Shape> shape;
                Core::ReadSmartPointer(file, shape);
                // Null references are dropped, so the vector can end up shorter than the count
                // that was read.
                if (shape)
                    shapes.push_back(shape);
            }
            return !file.HasReadError();
        }
    }

    Sprite::Sprite() = default;

    Sprite::Sprite(const AnimationList& animations)
    {
        Engine::Sprite::Animations engineAnimations;
        engineAnimations.reserve(animations.size());
        for (const Core::SmartPtr<SpriteAnimation>& animation : animations)
        {
            // Null entries are skipped, which moves later animations down: in {A, null, B}, B gets
            // index 1.
            if (animation)
                engineAnimations.push_back(animation->GetEngineAnimation());
        }
        AttachEngineSprite(engineAnimations);
    }

    // Copies the debug switches and colours but not the shapes shown for them: the copy starts
    // with empty slots and makes its own lines and circles when its debug display is next
    // refreshed.
    Sprite::Sprite(const Sprite& other)
        : GameObject(other), collisionActorIndex(other.collisionActorIndex),
          collisionLineCount(other.collisionLineCount), collisionCircleCount(other.collisionCircleCount),
          visibleCollisionData(other.visibleCollisionData), visibleBoundingRectangle(other.visibleBoundingRectangle),
          collisionDataColor(other.collisionDataColor), boundingRectangleColor(other.boundingRectangleColor)
    {
        if (other.engineSprite)
        {
            // The copy needs an engine sprite of its own below its own node, so that the two can
            // play apart from each other.
            engineSprite = other.engineSprite->Clone();
            node->AddChild(engineSprite);
        }
        // Comes last, so that the hook meets a sprite whose members are copied and whose engine
        // sprite is attached.
        if (scriptCloned != 0)
            CallOnClone(other);
    }

    Sprite::~Sprite() = default;

    Core::Object* Sprite::Create()
    {
        return MARROW_NEW Sprite();
    }

    void Sprite::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Sprite");
    }

    Sprite* Sprite::Clone() const
    {
        return MARROW_NEW Sprite(*this);
    }

    const char* Sprite::GetClassName() const
    {
        return "Marrowgate::Sprite";
    }

    int Sprite::GetSize() const
    {
        return static_cast<int>(sizeof(Sprite));
    }

    void Sprite::AttachEngineSprite(const Engine::Sprite::Animations& animations)
    {
        // The old engine sprite has to leave the node first, or it would stay there as a second
        // child beside the new one.
        if (engineSprite)
            node->RemoveChild(engineSprite);
        engineSprite = MARROW_NEW Engine::Sprite(animations);
        node->AddChild(engineSprite);
    }

    // Playback ----------------------------------------------------------------
    //
    // A sprite made by the registry's creator has no engine sprite until it
    // is loaded: until then it plays nothing, each setter does nothing and
    // each getter answers as for a stopped sprite without animations.

    void Sprite::Play(bool play)
    {
        if (engineSprite)
            engineSprite->SetPlaying(play);
    }

    void Sprite::Pause()
    {
        if (engineSprite)
            engineSprite->Pause();
    }

    bool Sprite::IsPlaying() const
    {
        return engineSprite && engineSprite->IsPlaying();
    }

    bool Sprite::IsPaused() const
    {
        return engineSprite && engineSprite->IsPaused();
    }

    void Sprite::SetLoop(bool on)
    {
        if (engineSprite)
            engineSprite->SetLoop(on);
    }

    bool Sprite::GetLoop() const
    {
        return engineSprite && engineSprite->GetLoop();
    }

    void Sprite::SetAnimationSpeed(float speed)
    {
        // A negative speed is held at 0, so -2 becomes 0. Load sets the saved speed through this
        // method and gets the same limit.
        if (engineSprite)
            engineSprite->SetAnimationSpeed(speed < 0.0f ? 0.0f : speed);
    }

    float Sprite::GetAnimationSpeed() const
    {
        return engineSprite ? engineSprite->GetAnimationSpeed() : 0.0f;
    }

    void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force)
    {
        // Asking for the current animation does nothing, even with force, so repeating the call
        // does not start it again. GoToFirstFrame is the way back to its start. The name and frame
        // setters below follow the same rule.
        if (engineSprite && index != engineSprite->GetCurrentAnimationIndex())
            engineSprite->SetCurrentAnimationIndex(index, force);
    }

    uint32_t Sprite::GetCurrentAnimationIndex() const
    {
        return engineSprite ? engineSprite->GetCurrentAnimationIndex() : 0;
    }

    void Sprite::SetCurrentAnimationName(const Core::String& animationName, bool force)
    {
        if (engineSprite && animationName != engineSprite->GetCurrentAnimationName())
            engineSprite->SetCurrentAnimationName(animationName, force);
    }

    const Core::String& Sprite::GetCurrentAnimationName() const
    {
        // Returned by reference, so the empty name has to outlive the call; hence the static.
        static const Core::String none;
        return engineSprite ? engineSprite->GetCurrentAnimationName() : none;
    }

    void Sprite::SetCurrentFrameIndex(uint32_t index, bool force)
    {
        if (engineSprite && index != engineSprite->GetCurrentFrameIndex())
            engineSprite->SetCurrentFrameIndex(index, force);
    }

    uint32_t Sprite::GetCurrentFrameIndex() const
    {
        return engineSprite ? engineSprite->GetCurrentFrameIndex() : 0;
    }

    void Sprite::SetFlipHorizontal(bool on)
    {
        if (engineSprite && on != engineSprite->GetFlipHorizontal())
            engineSprite->SetFlipHorizontal(on);
    }

    bool Sprite::GetFlipHorizontal() const
    {
        return engineSprite && engineSprite->GetFlipHorizontal();
    }

    void Sprite::SetFlipVertical(bool on)
    {
        if (engineSprite && on != engineSprite->GetFlipVertical())
            engineSprite->SetFlipVertical(on);
    }

    bool Sprite::GetFlipVertical() const
    {
        return engineSprite && engineSprite->GetFlipVertical();
    }

    bool Sprite::IsEndOfAnimation() const
    {
        return engineSprite && engineSprite->IsEndOfAnimation();
    }

    void Sprite::GoToFirstFrame(bool force)
    {
        if (engineSprite)
            engineSprite->GoToFirstFrame(force);
    }

    void Sprite::GoToLastFrame(bool force)
    {
        if (engineSprite)
            engineSprite->GoToLastFrame(force);
    }

    Core::SmartPtr<Engine::SpriteAnimation> Sprite::GetAnimation(uint32_t index) const
    {
        return engineSprite ? engineSprite->GetAnimation(index) : Core::SmartPtr<Engine::SpriteAnimation>();
    }

    float Sprite::GetFrameDelay(uint32_t animation, uint32_t frame) const
    {
        // found holds a reference to the animation while record points at one of its frames. If
        // either lookup gives null, the delay is 0.
        Core::SmartPtr<Engine::SpriteAnimation> found = GetAnimation(animation);
        const Engine::SpriteFrame* record = found ? found->GetFrame(frame) : nullptr;
        return record != nullptr ? record->delay : 0.0f;
    }

    uint32_t Sprite::GetAnimationsCount() const
    {
        return engineSprite ? engineSprite->GetAnimationsCount() : 0;
    }

    void Sprite::SetHUDObject(bool on)
    {
        if (engineSprite)
            engineSprite->SetHudObject(on);
    }

    bool Sprite::IsHUDObject() const
    {
        return engineSprite && engineSprite->IsHudObject();
    }

    // Frame -------------------------------------------------------------------

    void Sprite::UpdateFrame(float dt)
    {
        // A collisionId of 0 skips both the collision frame and the debug display; the base update
        // below runs in either case.
        if (collisionId != 0 && engineSprite)
        {
            // The collision step of this frame works with the frame shown
            // before this frame's Update and the scene graph's advance.
            if (Collision2D::DynamicObject* object = GetCollisionObject())
            {
                object->SetCurrentCollisionFrame(
                    static_cast<int32_t>(engineSprite->GetCurrentAnimationIndex()),
                    static_cast<int32_t>(engineSprite->GetCurrentFrameIndex()),
                    engineSprite->GetFlipHorizontal() ? 1 : 0, engineSprite->GetFlipVertical() ? 1 : 0);
            }
            // Runs after the frame has been set on the collision object, because the shapes are
            // drawn from that object's current frame.
            UpdateDebugDisplay();
        }
        GameObject::UpdateFrame(dt);
    }

    void Sprite::Update(float dt)
    {
        GameObject::Update(dt);
    }

    void Sprite::UpdateRenderState(float dt)
    {
        (void)dt;
        if (!engineSprite)
            return;
        // Opacity and colour are kept in the game object and handed over on each call, so an
        // engine sprite newly attached by Load picks them up here without further work.
        engineSprite->SetOpacity(opacity);
        engineSprite->SetColor(modulationColor);
    }

    bool Sprite::IsInViewport(Viewport* viewport) const
    {
        // The cast gives null both for a viewport without a camera and for a camera object of
        // another type; the sprite then counts as not in view.
        auto* camera = dynamic_cast<Camera*>(GameAccess::GetViewportCamera(viewport));
        if (camera == nullptr || !engineSprite)
            return false;
        Engine::BoundingVolume box;
        engineSprite->GetWorldBoundingVolume(box);
        Math::Frustum frustum;
        camera->GetViewFrustum(frustum, GameAccess::GetViewportWidth(viewport), GameAccess::GetViewportHeight(viewport));
        // Only the result 2 counts as out of view. Any other result, such as that for a box partly
        // inside, gives true.
        return frustum.Classify(box) != 2;
    }

    // Debug display -------------------------------------------------------------

    void Sprite::SetUpDebugObject(GameObject* object, const Math::Color& colour)
    {
        // Set again at each refresh, so the shape follows changes to the sprite's z order and to
        // the chosen colour. A sprite at 5 puts its shapes at 5.1.
        object->SetZOrder(zOrder + 0.1f);
        object->SetVisible(true);
        object->SetModulationColor(colour);
    }

    void Sprite::UpdateDebugDisplay()
    {
        // An index of -1 means that no collision actor is assigned, and without a layer there is
        // nothing to add shapes to.
        if (collisionActorIndex == -1 || layer == nullptr)
            return;
        Collision2D::DynamicObject* object = GetCollisionObject();
        if (object == nullptr)
            return;
        if (visibleCollisionData != 0)
            UpdateCollisionShapes(*object);
        if (visibleBoundingRectangle != 0)
            UpdateBoundingRectangle(*object);
    }

    void Sprite::UpdateCollisionShapes(Collision2D::DynamicObject& object)
    {
        // The collision object's buffers are sized for the largest frame of
        // its actor; only the current frame's share of them is live. Lines
        // and circles beyond the current frame's count stay where they were.
        const Collision2D::CollisionFrame* frame = object.GetCurrentCollisionFrame();
        if (frame == nullptr)
            return;
        const auto& segments = object.GetCurrentLineSegments();
        // The smaller of the two sizes keeps the index valid in the buffer and within the current
        // frame: a buffer of 8 segments with a frame of 3 draws 3 lines.
        const std::size_t segmentCount = std::min(segments.size(), frame->lineSegments.size());
        if (segmentCount != 0)
        {
            // The vector only grows here. New slots are empty, and KeepInLayer fills them in the
            // loop; slots from a larger earlier frame keep their lines for later use.
            if (collisionLines.size() < segmentCount)
                collisionLines.resize(segmentCount);
            for (std::size_t i = 0; i < segmentCount; ++i)
            {
                Line& line = ShownObjects::KeepInLayer(collisionLines[i], layer, [&segments, i] {
                    return MARROW_NEW Line(segments[i].pointA, segments[i].pointB);
                });
                // The lambda runs only when a line has to be made, so a line that was kept still
                // has the end points of an earlier frame and must be moved.
                line.SetPointA(segments[i].pointA);
                line.SetPointB(segments[i].pointB);
                SetUpDebugObject(&line, collisionDataColor);
            }
            // A frame without segments skips this block, so the count keeps the value of the last
            // frame that had some. HideCollisionShapes sets it back to 0.
            collisionLineCount = static_cast<uint32_t>(segmentCount);
        }

        const auto& circles = object.GetCurrentCircles();
        const std::size_t circleCount = std::min(circles.size(), frame->circles.size());
        if (circleCount != 0)
        {
            // Circles follow the same scheme as the lines: slot i belongs to circle i, and the
            // vector is never made shorter here.
            if (collisionCircles.size() < circleCount)
                collisionCircles.resize(circleCount);
            for (std::size_t i = 0; i < circleCount; ++i)
            {
                Circle& circle = ShownObjects::KeepInLayer(collisionCircles[i], layer, [&circles, i] {
                    return MARROW_NEW Circle(circles[i].radius);
                });
                // The constructor takes only the radius, so even a new circle gets its place from
                // the next call; a kept one needs both values.
                circle.SetRadius(circles[i].radius);
                circle.SetPosition(circles[i].center);
                SetUpDebugObject(&circle, collisionDataColor);
            }
            collisionCircleCount = static_cast<uint32_t>(circleCount);
        }
    }

    void Sprite::UpdateBoundingRectangle(Collision2D::DynamicObject& object)
    {
        Collision2D::MarrowRect r = object.GetCurrentBoundingRectangle();
        const Math::Point2D corners[4] = {
            {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        for (std::size_t k = 0; k < 4; ++k)
        {
            const Math::Point2D& from = corners[k];
            // The modulo closes the outline: side 0 runs from corner 0 to 1, and side 3 from
            // corner 3 back to corner 0.
            const Math::Point2D& to = corners[(k + 1) % 4];
            // No record holds the rectangle: the layer leaves its lines out
            // of saved games, and a loaded sprite draws it again.
            Line& line = ShownObjects::KeepInLayer(boundingRectangleLines[k], layer, [&from, &to] {
                auto* made = MARROW_NEW Line(from, to);
                made->SetTransient(true);
                return made;
            });
            line.SetPointA(from);
            line.SetPointB(to);
            SetUpDebugObject(&line, boundingRectangleColor);
        }
    }

    void Sprite::SetVisibleCollisionData(bool on)
    {
        // Switching on only sets the flag, and the shapes appear when UpdateFrame next refreshes
        // the display. Switching off takes them out at once.
        visibleCollisionData = on ? 1 : 0;
        if (!on)
            HideCollisionShapes();
    }

    void Sprite::SetVisibleBoundingRectangle(bool on)
    {
        visibleBoundingRectangle = on ? 1 : 0;
        if (!on)
            HideBoundingRectangle();
    }

    void Sprite::HideCollisionShapes()
    {
        // The shapes must be taken out of the layer before the vectors are cleared, since clearing
        // them gives up the pointers needed to find them. The counts go to 0 as well, so that a
        // later save does not record shapes that are gone.
        for (const Core::SmartPtr<Circle>& circle : collisionCircles)
            ShownObjects::TakeOut(circle.Get(), layer);
        for (const Core::SmartPtr<Line>& line : collisionLines)
            ShownObjects::TakeOut(line.Get(), layer);
        collisionCircles.clear();
        collisionLines.clear();
        collisionCircleCount = 0;
        collisionLineCount = 0;
    }

    void Sprite::HideBoundingRectangle()
    {
        for (Core::SmartPtr<Line>& line : boundingRectangleLines)
        {
            ShownObjects::TakeOut(line.Get(), layer);
            // The four slots are fixed, so each is emptied and not removed; KeepInLayer fills an
            // empty slot again when the rectangle is switched on.
            line = nullptr;
        }
    }

    void Sprite::Release()
    {
        // The layer link is still there until the base's release.
        if (!IsReleased())
        {
            // The shapes are objects of the layer in their own right and would stay there without
            // the sprite. A repeated release skips this step.
            HideCollisionShapes();
            HideBoundingRectangle();
        }
        GameObject::Release();
    }

    // Hit records of a saved game ----------------------------------------------

    void Sprite::SaveCollidedSprites(Core::File& file)
    {
        CollisionQuery query = GetCollisionResults();
        // Hits on sprites come first, then hits on geometry, each as an ID with 0 for an empty
        // entry. No count is written, so LoadCollidedSprites has to go through both groups in this
        // order.
        for (bool geometry : {false, true})
        {
            int32_t count = query.GetNumberOfCollidedSprites(geometry);
            for (int32_t i = 0; i < count; ++i)
            {
                GameObject* hit = query.GetCollidedSprite(i, geometry);
                file.WriteValue(hit != nullptr ? hit->GetID() : uint32_t{0});
            }
        }
    }

    void Sprite::LoadCollidedSprites(Core::File& file, Level* loadedLevel)
    {
        CollisionQuery query = GetCollisionResults();
        // The number of IDs to read comes from the query and not from the file. The query must
        // therefore already hold as many entries as it did when saved: with 2 sprite hits and 1
        // geometry hit, exactly three IDs are read.
        int32_t count = query.GetNumberOfCollidedSprites(false);
        for (int32_t i = 0; i < count; ++i)
        {
            uint32_t hitId = 0;
            if (!file.ReadValue(hitId))
                return;
            // Sprite hits are looked up in the whole loaded level, geometry hits further down only
            // in this sprite's own layer.
            GameObject* found = GameAccess::FindInLevelById(loadedLevel, hitId, &IsSprite);
            query.SetCollidedSprite(i, false, found);
        }
        count = query.GetNumberOfCollidedSprites(true);
        for (int32_t i = 0; i < count; ++i)
        {
            uint32_t hitId = 0;
            if (!file.ReadValue(hitId))
                return;
            GameObject* found = GameAccess::FindInLayerById(layer, hitId);
            // The layer lookup takes no filter, so the type is checked afterwards; an object that
            // is not a sprite is stored as null.
            query.SetCollidedSprite(i, true, IsSprite(found) ? found : nullptr);
        }
    }

    Sprite* Sprite::FindSpriteById(uint32_t spriteId)
    {
        // The static_cast relies on the IsSprite filter, which lets only sprites through; a null
        // result stays null.
        return static_cast<Sprite*>(GameAccess::FindInCurrentLevelById(spriteId, &IsSprite));
    }

    // Records -------------------------------------------------------------------

    void Sprite::Save(Core::File& file)
    {
        GameObject::Save(file);
        // No field holds the end of a run: one null reference after the
        // animations marks it. Readers drop null references there, so a
        // record without it loads as it always did.
        const uint32_t animationCount = GetAnimationsCount();
        const bool ended = IsEndOfAnimation();
        // With 3 animations and a finished run the count written is 4, and the fourth reference is
        // null. The count must include the mark, because Load reads exactly that many references.
        file.WriteValue(animationCount + (ended ? 1 : 0));
        // Without an engine sprite animationCount is 0, so the pointer is not used in this loop.
        for (uint32_t i = 0; i < animationCount; ++i)
            file.WriteObject(engineSprite->GetAnimation(i).Get());
        if (ended)
            file.WriteObject(nullptr);
        // Each field below is written even without an engine sprite, as 0, so that the layout of
        // the record does not depend on it.
        bool hasSprite = engineSprite.Get() != nullptr;
        RecordIO::WriteFlag(file, hasSprite && engineSprite->GetFlipHorizontal());
        RecordIO::WriteFlag(file, hasSprite && engineSprite->GetFlipVertical());
        RecordIO::WriteFlag(file, hasSprite && engineSprite->GetLoop());
        file.WriteValue(hasSprite ? engineSprite->GetAnimationSpeed() : 0.0f);
        RecordIO::WriteFlag(file, hasSprite && engineSprite->IsPaused());
        RecordIO::WriteFlag(file, hasSprite && engineSprite->IsPlaying());
        file.WriteValue(hasSprite ? engineSprite->GetCurrentAnimationIndex() : uint32_t{0});
        file.WriteValue(hasSprite ? engineSprite->GetCurrentFrameIndex() : uint32_t{0});
        RecordIO::WriteFlag(file, hasSprite && engineSprite->IsHudObject());
        file.WriteValue(collisionActorIndex);
        file.WriteValue(visibleCollisionData);
        file.WriteValue(visibleBoundingRectangle);
        file.WriteValue(collisionLineCount);
        file.WriteValue(collisionCircleCount);
        Math::WriteColor(file, collisionDataColor);
        // Circles go before lines, the order in which Load reads them.
        WriteShownShapes(file, collisionCircles, layer);
        WriteShownShapes(file, collisionLines, layer);
    }

    void Sprite::Load(Core::File& file)
    {
        GameObject::Load(file);
        uint32_t animationCount = 0;
        if (!RecordIO::ReadCount(file, animationCount))
            return;
        // Done ahead of the loop below, so that the application's texture directory points at the
        // animations folder while the animations are read. Without an application the step is
        // skipped.
        if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetRenderingApplication())
            application->SetTextureDirectory(GameAccess::GetDirectory() + "\\Resources\\Animations");
        Engine::Sprite::Animations animations;
        bool endMarked = false;
        for (uint32_t i = 0; i < animationCount && !file.HasReadError(); ++i)
        {
            Engine::SpriteAnimation* animation = nullptr;
            Core::ReadObjectPointer(file, animation);
            if (animation != nullptr)
                animations.push_back(animation);
            // Only the last reference decides: a null in the middle is dropped, and the next valid
            // animation sets this back to false.
            endMarked = animation == nullptr;
        }
        // Leaving here keeps whatever engine sprite was there before. Past this point one is
        // always attached, which is why the code below uses the pointer without a check.
        if (file.HasReadError())
            return;
        AttachEngineSprite(animations);
        // The engine sprite is new and has not been told yet whether the object is visible.
        ReapplyVisibility();

        uint8_t flipHorizontal = 0, flipVertical = 0, loop = 1, paused = 0, playing = 0, hud = 0;
        float speed = 1.0f;
        uint32_t animationIndex = 0, frameIndex = 0;
        file.ReadValue(flipHorizontal);
        file.ReadValue(flipVertical);
        file.ReadValue(loop);
        file.ReadValue(speed);
        file.ReadValue(paused);
        file.ReadValue(playing);
        file.ReadValue(animationIndex);
        file.ReadValue(frameIndex);
        file.ReadValue(hud);
        SetFlipHorizontal(flipHorizontal != 0);
        SetFlipVertical(flipVertical != 0);
        engineSprite->SetLoop(loop != 0);
        SetAnimationSpeed(speed);
        // Playing wins when both flags are set; the paused flag counts only for a sprite that was
        // not playing.
        if (playing != 0)
            engineSprite->SetPlaying(true);
        else if (paused != 0)
            engineSprite->Pause();
        else
            engineSprite->SetPlaying(false);
        // The animation has to be set before the frame, since a frame index refers to the
        // animation that is current.
        if (animationIndex != engineSprite->GetCurrentAnimationIndex())
            engineSprite->SetCurrentAnimationIndex(animationIndex, true);
        if (frameIndex != engineSprite->GetCurrentFrameIndex())
            engineSprite->SetCurrentFrameIndex(frameIndex, true);
        // A switch to an animation without frames keeps the frame index of
        // the animation before; the engine sprite takes none while such an
        // animation is current, so it is put back as it was saved.
        Core::SmartPtr<Engine::SpriteAnimation> current = engineSprite->GetCurrentAnimation();
        if (current && current->GetFramesCount() == 0)
            engineSprite->currentFrame = frameIndex;
        // Set last: the frame set above clears it.
        if (endMarked && !file.HasReadError())
            engineSprite->endOfAnimation = true;
        engineSprite->SetHudObject(hud != 0);

        file.ReadValue(collisionActorIndex);
        if (Collision2D::DynamicObject* object = GetCollisionObject())
        {
            // The collision object must point back to this sprite, so the owner is set whether or
            // not collision data is added below.
            object->SetOwner(this);
            // The index comes from the file, so it is checked against the loaded assets: with 4 of
            // them 0 to 3 are accepted, while -1 or 4 adds no data. Testing for a negative value
            // first makes the cast to an unsigned type valid.
            if (CollisionActorLinks::IsLeftToIndex(*object) && collisionActorIndex >= 0 &&
                static_cast<std::size_t>(collisionActorIndex) < GameAccess::GetCollisionAssetsCount())
            {
                object->AddCollisionData(GameAccess::GetCollisionAsset(static_cast<std::size_t>(collisionActorIndex)),
                                         static_cast<int32_t>(engineSprite->GetCurrentAnimationIndex()),
                                         static_cast<int32_t>(engineSprite->GetCurrentFrameIndex()));
            }
        }

        file.ReadValue(visibleCollisionData);
        file.ReadValue(visibleBoundingRectangle);
        file.ReadValue(collisionLineCount);
        file.ReadValue(collisionCircleCount);
        Math::ReadColor(file, collisionDataColor);
        // The lines follow the circles directly in the record, so once the circles fail there is
        // no known place to read the lines from.
        if (!ReadShownShapes(file, collisionCircles))
            return;
        ReadShownShapes(file, collisionLines);
    }

    void Sprite::NetworkSyncSend(Core::File& stream)
    {
        GameObject::NetworkSyncSend(stream);
        // Both the name and the index are sent; the receiver applies the name first and the index
        // after it.
        Core::WriteString(stream, GetCurrentAnimationName());
        stream.WriteValue(GetCurrentAnimationIndex());
        stream.WriteValue(GetCurrentFrameIndex());
        RecordIO::WriteFlag(stream, GetFlipHorizontal());
        RecordIO::WriteFlag(stream, GetFlipVertical());
        RecordIO::WriteFlag(stream, IsHUDObject());
    }

    void Sprite::NetworkSyncReceive(Core::File& stream)
    {
        // A synchronised sprite shows the frames it is sent.
        Stop();
        GameObject::NetworkSyncReceive(stream);
        Core::String animationName;
        Core::ReadString(stream, animationName);
        uint32_t animationIndex = GetCurrentAnimationIndex();
        uint32_t frameIndex = GetCurrentFrameIndex();
        uint8_t flipHorizontal = 0, flipVertical = 0, hud = 0;
        stream.ReadValue(animationIndex);
        stream.ReadValue(frameIndex);
        stream.ReadValue(flipHorizontal);
        stream.ReadValue(flipVertical);
        stream.ReadValue(hud);
        // Nothing of the sprite's own part is applied unless all of it was read. The base part and
        // the stop have taken effect by then.
        if (stream.HasReadError())
            return;
        // The order matters: where name and index disagree the index wins, and the frame comes
        // last because it belongs to the animation chosen by then. These setters pass over
        // unchanged animation, frame and flip values and do nothing without an engine sprite, so
        // repeated messages are harmless.
        SetCurrentAnimationName(animationName, false);
        SetCurrentAnimationIndex(animationIndex, false);
        SetCurrentFrameIndex(frameIndex, false);
        SetFlipHorizontal(flipHorizontal != 0);
        SetFlipVertical(flipVertical != 0);
        SetHUDObject(hud != 0);
    }
}

#pragma once

// The game object that shows an animated picture. It keeps its collision
// object on the frame and mirror state shown, can show its collision shapes
// and bounding rectangle as debug lines and circles in its own layer (see
// Marrowgate_ShownObjects.h), and adds its playback state to the records.

#include "Core_RecordFields.h"
#include "Engine_Sprite.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_SpriteAnimation.h"

#include <array>
#include <vector>

namespace Marrowgate
{
    class Level;

    class Circle;
    class Line;
    class Viewport;

    class Sprite : public GameObject
    {
        friend struct Core::RecordFields;

    public:
        using AnimationList = std::vector<Core::SmartPtr<SpriteAnimation>>;

        // The registry's creator: no engine sprite until Load.
        Sprite();
        explicit Sprite(const AnimationList& animations);
        Sprite(const Sprite& other);

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;     // "Sprite"
        ~Sprite() override;
        Sprite* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void NetworkSyncSend(Core::File& stream) override;
        void NetworkSyncReceive(Core::File& stream) override;
        void UpdateFrame(float dt) override;
        void Update(float dt) override;
        void UpdateRenderState(float dt) override;
        // Takes the debug lines and circles out of the layer with the sprite.
        void Release() override;

        const Core::SmartPtr<Engine::Sprite>& GetEngineSprite() const { return engineSprite; }

        void SetCollisionActorIndex(int32_t index) { collisionActorIndex = index; }
        int32_t GetCollisionActorIndex() const { return collisionActorIndex; }

        // Playback, forwarded to the engine sprite.
        void Play(bool play);
        void Stop() { Play(false); }
        void Pause();
        bool IsPlaying() const;
        bool IsPaused() const;
        void SetLoop(bool on);
        bool GetLoop() const;
        // A negative speed is taken as 0.
        void SetAnimationSpeed(float speed);
        float GetAnimationSpeed() const;
        void SetCurrentAnimationIndex(uint32_t index, bool force);
        uint32_t GetCurrentAnimationIndex() const;
        void SetCurrentAnimationName(const Core::String& animationName, bool force);
        const Core::String& GetCurrentAnimationName() const;
        void SetCurrentFrameIndex(uint32_t index, bool force);
        uint32_t GetCurrentFrameIndex() const;
        void SetFlipHorizontal(bool on);
        bool GetFlipHorizontal() const;
        void SetFlipVertical(bool on);
        bool GetFlipVertical() const;
        bool IsEndOfAnimation() const;
        void GoToFirstFrame(bool force);
        void GoToLastFrame(bool force);
        // The animation at that index; null when there is none.
        Core::SmartPtr<Engine::SpriteAnimation> GetAnimation(uint32_t index) const;
        float GetFrameDelay(uint32_t animation, uint32_t frame) const;
        uint32_t GetAnimationsCount() const;
        void SetHUDObject(bool on);
        bool IsHUDObject() const;

        // Whether the viewport's camera may see the sprite.
        bool IsInViewport(Viewport* viewport) const;

        // Debug display of the collision shapes and bounding rectangle. A
        // shape that leaves the layer while the display is on is made again
        // at the sprite's next frame.
        void SetVisibleCollisionData(bool on);
        bool GetVisibleCollisionData() const { return visibleCollisionData != 0; }
        void SetVisibleBoundingRectangle(bool on);
        bool GetVisibleBoundingRectangle() const { return visibleBoundingRectangle != 0; }
        void SetCollisionDataColor(const Math::Color& colour) { collisionDataColor = colour; }
        const Math::Color& GetCollisionDataColor() const { return collisionDataColor; }
        void SetBoundingRectangleColor(const Math::Color& colour) { boundingRectangleColor = colour; }
        const Math::Color& GetBoundingRectangleColor() const { return boundingRectangleColor; }
        const std::vector<Core::SmartPtr<Line>>& GetCollisionLines() const { return collisionLines; }
        const std::vector<Core::SmartPtr<Circle>>& GetCollisionCircles() const { return collisionCircles; }
        uint32_t GetCollisionLineCount() const { return collisionLineCount; }
        Line* GetBoundingRectangleLine(int edge) const
        {
            return boundingRectangleLines[static_cast<std::size_t>(edge)].Get();
        }

        // The ids of the objects hit in the last collision step, and back
        // (part of a level's saved game). The ids name objects of the level
        // being loaded, which is not yet the current one.
        void SaveCollidedSprites(Core::File& file);
        void LoadCollidedSprites(Core::File& file, Level* loadedLevel);

        // The sprite with that object id in the current level, or null.
        static Sprite* FindSpriteById(uint32_t id);

    protected:
        void UpdateDebugDisplay();
        // Debug objects go into the sprite's layer just above it.
        void SetUpDebugObject(GameObject* object, const Math::Color& colour);
        void UpdateCollisionShapes(Collision2D::DynamicObject& object);
        void UpdateBoundingRectangle(Collision2D::DynamicObject& object);
        void HideCollisionShapes();
        void HideBoundingRectangle();
        void AttachEngineSprite(const Engine::Sprite::Animations& animations);

        Core::SmartPtr<Engine::Sprite> engineSprite;
        int32_t collisionActorIndex = -1;
        // Counted: the layer may free a shape before the sprite learns it
        // has gone.
        std::vector<Core::SmartPtr<Line>> collisionLines;
        std::vector<Core::SmartPtr<Circle>> collisionCircles;
        uint32_t collisionLineCount = 0;
        uint32_t collisionCircleCount = 0;
        uint8_t visibleCollisionData = 0;
        // Default-initialised, each null: an empty brace initialiser here
        // would make clang want Line's destructor where Line is only declared.
        std::array<Core::SmartPtr<Line>, 4> boundingRectangleLines;
        uint8_t visibleBoundingRectangle = 0;
        Math::Color collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Color boundingRectangleColor{0.0f, 0.0f, 0.0f, 1.0f};
    };
}

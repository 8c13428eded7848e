#pragma once

// A leaf node that plays one of its sprite animations and draws the current
// cell as one textured quad the size of a cell, centred on its parent's
// origin.

#include "Core_PooledVector.h"
#include "Engine_Node.h"
#include "Engine_SpriteAnimation.h"
#include "Math_Color.h"

#include <vector>

namespace Engine
{
    class Sprite : public Node
    {
    public:
        using Animations = Core::PooledVector<Core::SmartPtr<SpriteAnimation>>;

        explicit Sprite(const Animations& animations);
        // Shares the animation objects and copies every field.
        Sprite(const Sprite& other) = default;
        ~Sprite() override;

        // The registry's creator: an empty sprite filled by Load.
        static Core::Object* Create();
        Sprite* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Sprite)); }

        void Update(float dt) override { UpdateAnimation(dt); }
        void Render(const Math::Frustum& frustum) override { (void)frustum; Draw(); }
        void Draw() override;

        uint32_t GetAnimationsCount() const { return static_cast<uint32_t>(animations.size()); }
        Core::SmartPtr<SpriteAnimation> GetAnimation(uint32_t i) const;
        Core::SmartPtr<SpriteAnimation> GetCurrentAnimation() const;
        uint32_t GetCurrentAnimationIndex() const { return currentAnimation; }
        // The current animation's name (empty without one).
        const Core::String& GetCurrentAnimationName() const;
        uint32_t GetCurrentFrameIndex() const { return currentFrame; }
        // Null when the current animation has no such frame.
        const SpriteFrame* GetCurrentFrame() const;

        // The first animation of that name; 0 when none has it.
        uint32_t FindAnimationIndex(const Core::String& animationName) const;
        void SetCurrentAnimationIndex(uint32_t index, bool force);
        void SetCurrentAnimationName(const Core::String& animationName, bool force);
        void SetCurrentFrameIndex(uint32_t index, bool force);
        void GoToFirstFrame(bool force);
        void GoToLastFrame(bool force);
        void SetPlaying(bool play);
        void Pause();
        bool IsPlaying() const { return playing; }
        bool IsPaused() const { return paused; }
        bool IsEndOfAnimation() const { return endOfAnimation; }
        void SetLoop(bool on) { loop = on; }
        bool GetLoop() const { return loop; }
        void SetAnimationSpeed(float value) { speed = value; }
        float GetAnimationSpeed() const { return speed; }
        void SetFlipHorizontal(bool on) { flipHorizontal = on; }
        bool GetFlipHorizontal() const { return flipHorizontal; }
        void SetFlipVertical(bool on) { flipVertical = on; }
        bool GetFlipVertical() const { return flipVertical; }
        void SetColor(const Math::Color& value) { colour = value; }
        const Math::Color& GetColor() const { return colour; }
        void SetOpacity(float value) { opacity = value; }
        float GetOpacity() const { return opacity; }
        float GetFrameTime() const { return frameTime; }

        // The world box of the current cell placed by the parent's matrix.
        void GetWorldBoundingVolume(BoundingVolume& out) const;
        // Maps the unit quad's texture coordinates onto the current cell.
        Math::Matrix4x4 GetTextureMatrix() const;
        // Advances the current animation by speed x dt.
        void UpdateAnimation(float dt);

        Animations animations;
        Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
        float opacity = 1.0f;
        float frameTime = 0.0f;
        float speed = 1.0f;
        uint32_t currentFrame = 0;
        uint32_t currentAnimation = 0;
        bool endOfAnimation = false;
        bool loop = true;
        bool playing = false;
        bool paused = false;
        bool flipHorizontal = false;
        bool flipVertical = false;

    private:
        Sprite();
        SpriteAnimation* Current() const;
        // The cell matrix: parent world x scale(cell width, cell height, 1),
        // mirrored by the flip flags.
        Math::Matrix4x4 CellMatrix(const Math::Matrix4x4& parentWorld) const;
    };
}

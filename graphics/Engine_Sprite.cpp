/*
 * Keeps playback state (animation index, frame index, elapsed time and flags) and turns it into
 * one queued quad per draw. UpdateAnimation moves the state forward, and Draw reads it through
 * Current, CellMatrix and GetTextureMatrix to build a RenderItem. Frames, cell size and sheet
 * belong to the SpriteAnimation objects, which clones share, while the playback state is the
 * sprite's own. The indices may be out of range after Load, so readers go through the bounds
 * checks in Current and GetFrame. A new sprite stands still until SetPlaying(true).
 */
#include "Engine_Sprite.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Internal_RenderQueue.h"

#include <utility>

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar spriteRegistrar("Engine::Sprite", &Sprite::Create);

        // The unit quad, one unit deep behind it.
        const Math::Vector3D SpriteCorners[8] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0},  {0.5f, 0.5f, 0},  {-0.5f, 0.5f, 0},
                                                 {-0.5f, -0.5f, -1}, {0.5f, -0.5f, -1}, {0.5f, 0.5f, -1}, {-0.5f, 0.5f, -1}};

        // Has static storage so that GetCurrentAnimationName can return a reference even when
        // there is no animation.
        const Core::String EmptyName;
    }

    Sprite::Sprite()
    {
        // Replaces the header's white default with black; the public constructor keeps the white.
        colour = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 8; ++i)
            bounds.local.corners[i] = SpriteCorners[i];
        bounds.world = bounds.local;
    }

    Sprite::Sprite(const Animations& spriteAnimations) : animations(spriteAnimations)
    {
        for (int i = 0; i < 8; ++i)
            bounds.local.corners[i] = SpriteCorners[i];
        bounds.world = bounds.local;
    }

    Sprite::~Sprite() = default;

    Core::Object* Sprite::Create() { return MARROW_NEW Sprite(); }

    // Since the animation objects are shared, changing a loop range or frame list through one
    // sprite also changes its clones.
    Sprite* Sprite::Clone() const { return MARROW_NEW Sprite(*this); }

    const char* Sprite::GetClassName() const { return "Engine::Sprite"; }

    // The order and width of these writes form the stream layout, so any change must be mirrored
    // in Load. The flags take one byte each, in the order of the array.
    void Sprite::Save(Core::File& file)
    {
        Node::Save(file);
        file.WriteValue(static_cast<uint32_t>(animations.size()));
        for (const auto& animation : animations)
            file.WriteObject(animation.Get());
        Math::WriteColor(file, colour);
        file.WriteValue(opacity);
        file.WriteValue(frameTime);
        file.WriteValue(speed);
        file.WriteValue(currentFrame);
        file.WriteValue(currentAnimation);
        const bool flags[6] = {endOfAnimation, loop, playing, paused, flipHorizontal, flipVertical};
        for (bool flag : flags)
            file.WriteValue(static_cast<uint8_t>(flag));
    }

    void Sprite::Load(Core::File& file)
    {
        Node::Load(file);
        uint32_t count = 0;
        // Without a count the sprite keeps its present animations and playback state; only the
        // Node part has been read by then.
        if (!Core::ReadCount(file, count))
            return;
        animations.clear();
        // The error test ends the loop early when a bad count promises more animations than the
        // stream holds.
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            SpriteAnimation* animation = nullptr;
            Core::ReadObjectPointer(file, animation);
            animations.emplace_back(animation);
        }
        Math::ReadColor(file, colour);
        file.ReadValue(opacity);
        file.ReadValue(frameTime);
        file.ReadValue(speed);
        file.ReadValue(currentFrame);
        file.ReadValue(currentAnimation);
        uint8_t flags[6] = {endOfAnimation, loop, playing, paused, flipHorizontal, flipVertical};
        for (uint8_t& flag : flags)
            file.ReadValue(flag);
        // Any nonzero byte counts as true.
        endOfAnimation = flags[0] != 0;
        loop = flags[1] != 0;
        playing = flags[2] != 0;
        paused = flags[3] != 0;
        flipHorizontal = flags[4] != 0;
        flipVertical = flags[5] != 0;
    }

    // Returns a borrowed pointer, null when the index is out of range or the slot itself holds
    // null. Callers must test it before use.
    SpriteAnimation* Sprite::Current() const
    {
        return currentAnimation < animations.size() ? animations[currentAnimation].Get() : nullptr;
    }

    Core::SmartPtr<SpriteAnimation> Sprite::GetAnimation(uint32_t i) const
    {
        return i < animations.size() ? animations[i] : Core::SmartPtr<SpriteAnimation>();
    }

    Core::SmartPtr<SpriteAnimation> Sprite::GetCurrentAnimation() const { return Current(); }

    const Core::String& Sprite::GetCurrentAnimationName() const
    {
        const SpriteAnimation* animation = Current();
        return animation != nullptr ? animation->GetName() : EmptyName;
    }

    const SpriteFrame* Sprite::GetCurrentFrame() const
    {
        const SpriteAnimation* animation = Current();
        return animation != nullptr ? animation->GetFrame(currentFrame) : nullptr;
    }

    // A result of 0 can mean a match at index 0 or no match. SetCurrentAnimationName therefore
    // switches to the first animation for an unknown name, and does nothing when the list is
    // empty, because index 0 is then rejected.
    uint32_t Sprite::FindAnimationIndex(const Core::String& animationName) const
    {
        for (uint32_t i = 0; i < animations.size(); ++i)
        {
            if (animations[i].Get() != nullptr && animations[i]->GetName() == animationName)
                return i;
        }
        return 0;
    }

    // Choosing the animation already current is ignored unless forced, so calling this every tick
    // does not restart it. The playing and paused flags carry over to the new animation.
    void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force)
    {
        if (index >= animations.size() || (index == currentAnimation && !force))
            return;
        currentAnimation = index;
        const SpriteAnimation* animation = Current();
        // With no frames to rewind to, the index still changes but the old frame, time and end
        // flag remain.
        if (animation != nullptr && animation->GetFramesCount() > 0)
        {
            currentFrame = 0;
            frameTime = 0.0f;
            endOfAnimation = false;
        }
    }

    void Sprite::SetCurrentAnimationName(const Core::String& animationName, bool force)
    {
        SetCurrentAnimationIndex(FindAnimationIndex(animationName), force);
    }

    void Sprite::SetCurrentFrameIndex(uint32_t index, bool force)
    {
        const SpriteAnimation* animation = Current();
        if (animation == nullptr || index >= animation->GetFramesCount())
            return;
        // Naming the frame already shown keeps its elapsed time unless forced, yet the end flag
        // below is cleared either way.
        if (force || index != currentFrame)
        {
            currentFrame = index;
            frameTime = 0.0f;
        }
        endOfAnimation = false;
    }

    void Sprite::GoToFirstFrame(bool force)
    {
        const SpriteAnimation* animation = Current();
        if (animation == nullptr || animation->GetFramesCount() == 0)
            return;
        if (force || currentFrame != 0)
        {
            currentFrame = 0;
            frameTime = 0.0f;
        }
        endOfAnimation = false;
    }

    void Sprite::GoToLastFrame(bool force)
    {
        const SpriteAnimation* animation = Current();
        if (animation == nullptr || animation->GetFramesCount() == 0)
            return;
        // The zero-frame test above keeps this unsigned subtraction from wrapping.
        const uint32_t last = animation->GetFramesCount() - 1;
        if (force || currentFrame != last)
        {
            currentFrame = last;
            frameTime = 0.0f;
        }
        endOfAnimation = false;
    }

    // Stopping rewinds to frame 0, whereas Pause keeps the frame so that playing can resume from
    // it.
    void Sprite::SetPlaying(bool play)
    {
        if (!play)
        {
            playing = false;
            paused = false;
            currentFrame = 0;
            return;
        }
        // A run that ended without looping rests on its last frame, so playing again starts over.
        // A paused sprite skips this and continues where it was.
        if (!playing && !paused && endOfAnimation)
            currentFrame = 0;
        playing = true;
        paused = false;
    }

    void Sprite::Pause()
    {
        playing = false;
        paused = true;
    }

    // Advances at most one frame per call, however large dt is, and drops the time left over. The
    // end flag is cleared on each playing update, so a looping sprite reports the end only until
    // the next one.
    void Sprite::UpdateAnimation(float dt)
    {
        const SpriteAnimation* animation = Current();
        if (animation == nullptr || animation->GetFramesCount() == 0)
            return;
        const float step = speed * dt;
        if (!playing)
            return;
        endOfAnimation = false;
        frameTime += step;
        const uint32_t count = animation->GetFramesCount();
        // A frame index left out of range (by a stream) restarts the animation.
        if (currentFrame >= count)
            currentFrame = 0;
        // The comparison is strict: with a delay of 0.1, an elapsed time of exactly 0.1 still
        // shows the frame. The index was brought into range just above, which this direct access
        // needs.
        if (!(animation->frames[currentFrame].delay < frameTime))
            return;
        frameTime = 0.0f;
        const uint32_t next = currentFrame + 1;
        currentFrame = next;
        // The loop end is inclusive, hence the + 1. With 5 frames and a loop from 1 to 3, the
        // limit is 4, so stepping on from frame 3 gives 4 and wraps to 1. Without looping the
        // limit is 5 and the wrap target is 4, which holds the last frame while playing stops.
        const uint32_t limit = loop ? animation->GetLoopEnd() + 1 : count;
        const uint32_t wrapTo = loop ? animation->GetLoopStart() : count - 1;
        if (next >= limit)
        {
            // A loop start beyond the last frame falls back to frame 0.
            currentFrame = wrapTo < count ? wrapTo : 0;
            endOfAnimation = true;
            if (!loop)
                playing = false;
        }
        else if (currentFrame >= count)
        {
            // A loop end past the last frame: wrap at the real end.
            currentFrame = wrapTo < count ? wrapTo : 0;
            endOfAnimation = true;
        }
    }

    // The quad is centred on the origin, so a negative scale mirrors it in place without moving
    // it. With no animation the scale is zero in x and y and the quad collapses.
    Math::Matrix4x4 Sprite::CellMatrix(const Math::Matrix4x4& parentWorld) const
    {
        const SpriteAnimation* animation = Current();
        float sx = animation != nullptr ? static_cast<float>(animation->GetCellWidth()) : 0.0f;
        float sy = animation != nullptr ? static_cast<float>(animation->GetCellHeight()) : 0.0f;
        if (flipHorizontal)
            sx = -sx;
        if (flipVertical)
            sy = -sy;
        return parentWorld * Math::Matrix4x4::MakeScale(sx, sy, 1.0f);
    }

    // Works from the parent's current matrix instead of returning bounds.world, which Draw
    // refreshes only for sprites that are not HUD objects.
    void Sprite::GetWorldBoundingVolume(BoundingVolume& out) const
    {
        const Math::Matrix4x4 parentWorld = parent != nullptr ? parent->GetWorldMatrix() : Math::Matrix4x4();
        out = TransformedBox(CellMatrix(parentWorld));
    }

    // Scales the unit square to one cell and shifts it by whole cells. For a 256 x 128 sheet with
    // 64 x 32 cells, column 2 and row 1 give u = v = 0.25 and an offset of (0.5, 0.25), so the
    // quad samples u from 0.5 to 0.75 and v from 0.25 to 0.5. If the frame, texture or a positive
    // size is lacking, the result is the identity.
    Math::Matrix4x4 Sprite::GetTextureMatrix() const
    {
        const SpriteAnimation* animation = Current();
        const SpriteFrame* frame = GetCurrentFrame();
        if (animation == nullptr || frame == nullptr || animation->texture.Get() == nullptr)
            return Math::Matrix4x4();
        const int width = animation->texture->GetWidth();
        const int height = animation->texture->GetHeight();
        if (width <= 0 || height <= 0)
            return Math::Matrix4x4();
        const float u = static_cast<float>(animation->GetCellWidth()) / static_cast<float>(width);
        const float v = static_cast<float>(animation->GetCellHeight()) / static_cast<float>(height);
        const float column = static_cast<float>(frame->column & 0xFF);
        const float row = static_cast<float>(frame->row & 0xFF);
        return Math::Matrix4x4::MakeTranslation(u * column, v * row, 0.0f) * Math::Matrix4x4::MakeScale(u, v, 1.0f);
    }

    void Sprite::Draw()
    {
        if (!visible)
            return;
        const SpriteAnimation* animation = Current();
        RenderQueue* queue = GetRenderQueue();
        if (animation == nullptr || queue == nullptr)
            return;
        const Math::Matrix4x4 cell = CellMatrix(GetParentWorldMatrix());
        // HUD sprites are drawn in screen space, so they skip the cull test and leave bounds.world
        // untouched.
        if (!hudObject)
        {
            bounds.Transform(cell);
            if (IsCulled(bounds.world))
                return;
        }
        RenderItem item;
        item.worldMatrix = cell;
        item.texture = animation->texture;
        // The opacity member supplies alpha; the alpha stored in colour is not used for drawing.
        item.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
        item.textureMatrix = GetTextureMatrix();
        item.primitive = Renderer::PRIMITIVE_TRIANGLES;
        item.part = 0;
        item.screenSpace = hudObject;
        item.useDefaults = true;
        queue->AddItem(std::move(item));
    }
}

#pragma once

// One named animation of a sprite: an image cut into a grid of equal cells,
// one delay per frame, frames taken from the grid in reading order. It builds
// the engine animation that sprites actually play.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_SpriteAnimation.h"

#include <vector>

namespace Marrowgate
{
    class SpriteAnimation : public Core::Object
    {
    public:
        // columns and rows must be at least 1.
        SpriteAnimation(const Core::String& imagePath, int columns, int rows, const std::vector<float>& delays);

        void PushToScript(lua_State* state) override;     // "SpriteAnimation"
        ~SpriteAnimation() override;

        void SetName(const Core::String& value);
        const Core::String& GetName() const;

        const Core::SmartPtr<Engine::SpriteAnimation>& GetEngineAnimation() const { return engineAnimation; }
        const std::vector<Engine::SpriteFrame>& GetFrames() const { return frames; }
        int GetCellWidth() const { return cellWidth; }
        int GetCellHeight() const { return cellHeight; }

        void SetLoopStartingFrame(uint32_t frame);
        uint32_t GetLoopStartingFrame() const;
        void SetLoopEndingFrame(uint32_t frame);
        uint32_t GetLoopEndingFrame() const;

    private:
        Core::SmartPtr<Engine::SpriteAnimation> engineAnimation;
        std::vector<Engine::SpriteFrame> frames;
        Core::String textureFileName;
        Core::String name;
        int cellWidth = 0;
        int cellHeight = 0;
        uint32_t loopStartingFrame = 0;
        uint32_t loopEndingFrame = 0;
    };
}

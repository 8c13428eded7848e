/*
 * Cuts a texture into equal cells and builds from them the engine animation that gets played. The
 * constructor does all the loading and slicing. After that, each setter writes its own field and
 * the engine animation, while each getter prefers the engine's value and falls back to the field
 * when there is no engine animation.
 */
#include "Marrowgate_SpriteAnimation.h"

#include "Renderer_Texture.h"

namespace Marrowgate
{
    SpriteAnimation::SpriteAnimation(const Core::String& imagePath, int columns, int rows,
                                     const std::vector<float>& delays)
    {
        Core::SmartPtr<Renderer::ITexture> texture = Renderer::GetTexture(imagePath, true);
        // A grid needs at least one column and one row.
        int safeColumns = columns > 0 ? columns : 1;
        int safeRows = rows > 0 ? rows : 1;
        // The cell size is a whole number: a width of 100 over 3 columns gives 33, and the last
        // pixel column belongs to no cell.
        cellWidth = texture->GetWidth() / safeColumns;
        cellHeight = texture->GetHeight() / safeRows;
        frames.reserve(delays.size());
        // The number of delays sets the number of frames, so a grid may have unused cells at its
        // end.
        for (std::size_t i = 0; i < delays.size(); ++i)
        {
            Engine::SpriteFrame frame;
            // With 4 columns, frame 6 lands in column 2, row 1.
            frame.column = static_cast<uint32_t>(i % static_cast<std::size_t>(safeColumns));
            frame.row = static_cast<uint32_t>(i / static_cast<std::size_t>(safeColumns));
            frame.delay = delays[i];
            frames.push_back(frame);
        }
        textureFileName = texture->GetFileName();
        engineAnimation = MARROW_NEW Engine::SpriteAnimation(texture, cellWidth, cellHeight, frames);
    }

    SpriteAnimation::~SpriteAnimation() = default;

    void SpriteAnimation::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "SpriteAnimation");
    }

    void SpriteAnimation::SetName(const Core::String& value)
    {
        name = value;
        if (engineAnimation)
            engineAnimation->SetName(value);
    }

    const Core::String& SpriteAnimation::GetName() const
    {
        return engineAnimation ? engineAnimation->GetName() : name;
    }

    void SpriteAnimation::SetLoopStartingFrame(uint32_t frame)
    {
        loopStartingFrame = frame;
        if (engineAnimation)
            engineAnimation->SetLoopStart(frame);
    }

    uint32_t SpriteAnimation::GetLoopStartingFrame() const
    {
        return engineAnimation ? engineAnimation->GetLoopStart() : loopStartingFrame;
    }

    void SpriteAnimation::SetLoopEndingFrame(uint32_t frame)
    {
        loopEndingFrame = frame;
        if (engineAnimation)
            engineAnimation->SetLoopEnd(frame);
    }

    uint32_t SpriteAnimation::GetLoopEndingFrame() const
    {
        // A value changed directly on the engine animation is returned here, though
        // loopEndingFrame keeps the old one.
        return engineAnimation ? engineAnimation->GetLoopEnd() : loopEndingFrame;
    }
}

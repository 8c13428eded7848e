#pragma once

// A flip-book over one texture laid out as a grid of equal cells: the frames
// in playing order, each naming a cell and how long it is shown.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Renderer_Texture.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    struct SpriteFrame
    {
        uint32_t column = 0;  // only the low 8 bits take part in drawing
        uint32_t row = 0;
        float delay = 0.0f;   // seconds of animation time
    };

    class SpriteAnimation : public Core::Object
    {
    public:
        SpriteAnimation() = default;
        SpriteAnimation(const Core::SmartPtr<Renderer::ITexture>& texture, int cellWidth, int cellHeight,
                        const std::vector<SpriteFrame>& frames);
        SpriteAnimation(const SpriteAnimation& other) = default;
        ~SpriteAnimation() override;

        static Core::Object* Create();
        SpriteAnimation* Clone() const override;
        void Save(Core::File& file) override;
        // The texture comes back from the rendering application's texture
        // directory, a backslash and the stored file name.
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(SpriteAnimation)); }

        void SetName(const Core::String& newName) { name = newName; }
        const Core::String& GetName() const { return name; }
        void SetLoopStart(uint32_t frame) { loopStart = frame; }
        uint32_t GetLoopStart() const { return loopStart; }
        void SetLoopEnd(uint32_t frame) { loopEnd = frame; }
        uint32_t GetLoopEnd() const { return loopEnd; }
        Core::SmartPtr<Renderer::ITexture> GetTexture() const { return texture; }
        uint32_t GetFramesCount() const { return static_cast<uint32_t>(frames.size()); }
        // Frame i; null for an index the animation does not have.
        SpriteFrame* GetFrame(uint32_t i) { return i < frames.size() ? &frames[i] : nullptr; }
        const SpriteFrame* GetFrame(uint32_t i) const { return i < frames.size() ? &frames[i] : nullptr; }
        int GetCellWidth() const { return cellWidth; }
        int GetCellHeight() const { return cellHeight; }

        std::vector<SpriteFrame> frames;
        Core::String name;
        Core::SmartPtr<Renderer::ITexture> texture;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0;
        int cellWidth = 0;
        int cellHeight = 0;
    };
}

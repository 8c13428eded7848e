/*
 * Stores a sprite's frame list, loop range, cell size and sheet, and moves them to and from a
 * stream. Playback position is kept by the sprite, so one animation can serve several sprites at
 * once. Save writes only the sheet's file name, and Load finds the texture again through the
 * running application's directory and renderer. Save and Load must agree on field order and width.
 */
#include "Engine_SpriteAnimation.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Engine_RenderingApplication.h"

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar spriteAnimationRegistrar("Engine::SpriteAnimation", &SpriteAnimation::Create);

        // uint32 column, uint32 row, float32 delay.
        constexpr uint64_t FrameRecordSize = 12;

        // A sheet's name comes from a file: one that could lead out of the
        // texture folder is not followed.
        bool SheetNameStaysInFolder(const Core::String& sheetName)
        {
            // Refuses both slash styles anywhere in the name, so "a/b.png" fails, while a plain
            // name that merely begins with dots, such as "..a.png", passes.
            return !sheetName.empty() && sheetName != "." && sheetName != ".." &&
                   sheetName.find_first_of("\\/") == Core::String::npos;
        }
    }

    SpriteAnimation::SpriteAnimation(const Core::SmartPtr<Renderer::ITexture>& sheet, int width, int height,
                                     const std::vector<SpriteFrame>& animationFrames)
        : frames(animationFrames),
          texture(sheet),
          loopEnd(animationFrames.empty() ? 0 : static_cast<uint32_t>(animationFrames.size() - 1)),
          cellWidth(width),
          cellHeight(height)
    {
    }

    SpriteAnimation::~SpriteAnimation() = default;

    Core::Object* SpriteAnimation::Create() { return MARROW_NEW SpriteAnimation(); }

    // Copies the frames and loop range but shares the texture.
    SpriteAnimation* SpriteAnimation::Clone() const { return MARROW_NEW SpriteAnimation(*this); }

    const char* SpriteAnimation::GetClassName() const { return "Engine::SpriteAnimation"; }

    void SpriteAnimation::Save(Core::File& file)
    {
        file.WriteValue(static_cast<uint32_t>(frames.size()));
        for (const SpriteFrame& frame : frames)
        {
            file.WriteValue(frame.column);
            file.WriteValue(frame.row);
            file.WriteValue(frame.delay);
        }
        Core::WriteString(file, name);
        // The directory is stripped because Load puts the texture directory in front. An animation
        // without a texture stores an empty name, which Load turns back into a null texture.
        Core::WriteString(file, texture.Get() != nullptr ? Core::GetFileName(texture->GetFileName()) : Core::String());
        file.WriteValue(loopStart);
        file.WriteValue(loopEnd);
        file.WriteValue(static_cast<uint32_t>(cellWidth));
        file.WriteValue(static_cast<uint32_t>(cellHeight));
    }

    void SpriteAnimation::Load(Core::File& file)
    {
        uint32_t count = 0;
        // The record size must match the bytes read per frame below, 4 + 4 + 4, and the vector is
        // sized from this count before any frame is read.
        if (!Core::ReadCount(file, count, FrameRecordSize))
            return;
        std::vector<SpriteFrame> loaded(count);
        for (SpriteFrame& frame : loaded)
        {
            file.ReadValue(frame.column);
            file.ReadValue(frame.row);
            file.ReadValue(frame.delay);
        }
        Core::String textureName;
        Core::String loadedName;
        Core::ReadString(file, loadedName);
        Core::ReadString(file, textureName);
        uint32_t values[4] = {loopStart, loopEnd, static_cast<uint32_t>(cellWidth), static_cast<uint32_t>(cellHeight)};
        for (uint32_t& value : values)
            file.ReadValue(value);
        // Everything so far went into locals, so a failed read leaves the animation exactly as it
        // was.
        if (file.HasReadError())
            return;
        frames = std::move(loaded);
        name = loadedName;
        // The loop range is taken as stored, without comparing it to the frame count;
        // Sprite::UpdateAnimation copes with values past the end.
        loopStart = values[0];
        loopEnd = values[1];
        cellWidth = static_cast<int>(values[2]);
        cellHeight = static_cast<int>(values[3]);
        RenderingApplication* application = RenderingApplication::GetRenderingApplication();
        if (!SheetNameStaysInFolder(textureName))
            texture = nullptr;
        else if (application != nullptr && application->GetRenderer().Get() != nullptr)
            texture = Renderer::GetTexture(application->GetTextureDirectory() + "\\" + textureName, true);
    }
}

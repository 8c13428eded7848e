/*
 * Draws a skin picture as a three by three grid of slices, so that an image can be resized while
 * its corners keep their size. The skin supplies one or more states, each a rectangle in the
 * texture with inner edges; ComputeSlices turns the current state and size into slice sizes and
 * texture coordinates, and LayoutSlices then places them. That order matters, because the placing
 * uses the borders the first step stores. Setters that change something mark the image dirty, and
 * Draw refills its render context through the shared painter only then, but queues it on every
 * visible call.
 */
#include "Gui_GuiImage.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_Prefetch.h"
#include "Gui_Graphics.h"
#include "Gui_RecordIO.h"
#include "Renderer_Image.h"

namespace GUI
{
    namespace
    {
        // Its constructor runs during static initialisation and ties the class name to Create.
        const Core::ClassRegistrar guiImageRegistrar("GUI::GuiImage", &GuiImage::Create);

        // m when v is above it, 0 when v is below 0, else v.
        float ClampSlice(float v, float m)
        {
            if (v > m)
                return m;
            return v < 0.0f ? 0.0f : v;
        }

        bool IsDecodablePicture(const Core::String& path)
        {
            Renderer::ArgbImage image;
            // Decodes the whole picture only to learn whether it can be used. One without width or
            // height is refused too, since ComputeSlices divides by the texture's size.
            return Renderer::DecodeImageFile(path, image) && image.width > 0 && image.height > 0;
        }
    }

    GuiImage::GuiImage(const Core::String& path, const Math::Vector2D& size)
    {
        // An empty path makes a bare object for Load to fill: no skin, no context, and the given
        // size is not taken. Create relies on this, and Draw returns early for such an image while
        // it has no context.
        if (path.empty())
            return;
        name = path;
        opacity = 1.0f;
        visible = true;
        width = size.x;
        height = size.y;
        depth = 0.0f;
        // Comes before ComputeSlices, which needs the states and the texture size. If the skin
        // cannot be loaded there are no states, and the slices come out empty.
        LoadSkin(path);
        colour = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        stateIndex = 0;
        ComputeSlices();
        dirty = true;
        CreateContexts();
        LayoutSlices();
    }

    // Takes the template's look and size but loads its own skin. The position is not copied, so
    // the caller has to place the new image.
    GuiImage::GuiImage(const Core::String& path, const GuiImage& templateImage)
    {
        name = path;
        visible = templateImage.visible;
        opacity = templateImage.opacity;
        width = templateImage.width;
        height = templateImage.height;
        depth = templateImage.depth;
        LoadSkin(path);
        colour = templateImage.colour;
        stateIndex = 0;
        // The new skin may have fewer states than the template's: index 2 carries over to a skin
        // with three states, but falls back to 0 with two.
        if (templateImage.stateIndex < states.size())
            stateIndex = templateImage.stateIndex;
        ComputeSlices();
        dirty = true;
        CreateContexts();
        LayoutSlices();
    }

    GuiImage::~GuiImage() = default;

    Core::Object* GuiImage::Create() { return MARROW_NEW GuiImage(Core::String(), Math::Vector2D(32.0f, 32.0f)); }

    Core::SmartPtr<GuiImage> GuiImage::CreateFromTemplate(const Core::String& path) const
    {
        Core::SmartPtr<GuiImage> image(MARROW_NEW GuiImage(path, *this));
        // The smart pointer owns the image, so one whose skin failed to load is released on this
        // return.
        if (!image->IsLoaded())
            return nullptr;
        return image;
    }

    void GuiImage::LoadSkin(const Core::String& path)
    {
        // Read aside and moved into place at the end, so a failure changes loadResult but leaves
        // the present states and texture alone.
        std::vector<GuiImageState> read;
        loadResult = ReadSkinFile(path + ".gui", read);
        const Core::String picture = path + ".png";
        // The picture is tried only after the skin file was read, so an earlier error keeps its
        // own result code.
        if (loadResult == SkinLoadResult::Ok && !IsDecodablePicture(picture))
            loadResult = SkinLoadResult::PictureUnreadable;
        if (loadResult != SkinLoadResult::Ok)
            return;
        texture = Renderer::GetTexture(picture, false);
        textureWidth = static_cast<float>(texture->GetWidth());
        textureHeight = static_cast<float>(texture->GetHeight());
        states = std::move(read);
    }

    void GuiImage::CreateContexts()
    {
        // A new context holds no quads, so whoever calls this also has to set dirty; otherwise
        // Draw would queue an empty context.
        context = MARROW_NEW ImageRenderContext();
    }

    void GuiImage::MarkSizedSlices()
    {
        // Bit k stands for slice k. With only the corners 0, 2, 6 and 8 large enough, the mask is
        // 1 + 4 + 64 + 256 = 325. It has to be remade whenever slice sizes change, as Draw
        // compares it with the mask of the last fill.
        sizedSlices = 0;
        for (int k = 0; k < SliceCount; ++k)
        {
            if (slices[k].IsValid())
                sizedSlices |= 1u << k;
        }
    }

    void GuiImage::ComputeSlices()
    {
        // Without a usable state the slices and borders are cleared, so nothing from an earlier
        // state is drawn.
        if (states.empty() || stateIndex >= states.size())
        {
            for (TRectangle& slice : slices)
                slice = TRectangle();
            for (float& border : borders)
                border = 0.0f;
            MarkSizedSlices();
            return;
        }
        const GuiImageState& s = states[stateIndex];
        // The inner edges are measured from the state's left and bottom, so the right and top
        // borders are differences. A state 64 wide with inner edges at 8 and 56 has borders of 8
        // and 8.
        const float left = s.innerLeft;
        const float right = s.width - s.innerRight;
        const float top = s.height - s.innerTop;
        const float bottom = s.innerBottom;
        borders[LeftBorder] = left;
        borders[RightBorder] = right;
        borders[TopBorder] = top;
        borders[BottomBorder] = bottom;

        // The outer columns keep the border's width and the middle takes the rest. With borders of
        // 8, a width of 100 gives 8, 84, 8; a width of 12 gives 8, 0, 8, as the middle's -4 is
        // raised to 0.
        const float columnWidths[3] = {ClampSlice(left, width), ClampSlice(width - left - right, width),
                                       ClampSlice(right, width)};
        // Rows from the top.
        const float rowHeights[3] = {ClampSlice(top, height), ClampSlice(height - top - bottom, height),
                                     ClampSlice(bottom, height)};
        // These edges come from the skin alone, not from the image's size, which is what stretches
        // the middle row and column.
        const float columnX[4] = {0.0f, s.innerLeft, s.innerRight, s.width};
        const float rowY[4] = {s.height, s.innerTop, s.innerBottom, 0.0f};  // top edge of each row, then 0
        // Moves from the state's corner to the whole texture: a state at x 64, an edge at 8 and a
        // texture 256 wide give 72 / 256 = 0.28125.
        auto u = [&](float x) { return (s.x + x) / textureWidth; };
        auto v = [&](float y) { return (s.y + y) / textureHeight; };
        for (int k = 0; k < SliceCount; ++k)
        {
            // Slices run row by row from the top left, so slice 5 is row 1, column 2: the right
            // edge.
            const int row = k / 3;
            const int column = k % 3;
            TRectangle& slice = slices[k];
            slice.width = columnWidths[column];
            slice.height = rowHeights[row];
            const float u0 = u(columnX[column]);
            const float u1 = u(columnX[column + 1]);
            const float v0 = v(rowY[row + 1]);
            const float v1 = v(rowY[row]);
            // Bottom left, bottom right, top right, top left: the corner order the painter
            // expects.
            slice.texCoords[0] = {u0, v0};
            slice.texCoords[1] = {u1, v0};
            slice.texCoords[2] = {u1, v1};
            slice.texCoords[3] = {u0, v1};
        }
        MarkSizedSlices();
    }

    void GuiImage::LayoutSlices()
    {
        const float x = position.x;
        const float y = position.y;
        // The right column is measured back from the right edge: x 10, width 100 and a right
        // border of 8 place it at 102. The rows below do the same from the top, as y grows
        // upwards.
        const float columnX[3] = {x, x + borders[LeftBorder], x + width - borders[RightBorder]};
        const float rowY[3] = {y + height - borders[TopBorder], y + borders[BottomBorder], y};
        for (int k = 0; k < SliceCount; ++k)
        {
            slices[k].left = columnX[k % 3];
            slices[k].bottom = rowY[k / 3];
        }
    }

    void GuiImage::SetState(uint32_t index)
    {
        // An index beyond the skin's states is ignored, so stateIndex stays usable; with no states
        // loaded, no call has an effect.
        if (index == stateIndex || index >= states.size())
            return;
        stateIndex = index;
        ComputeSlices();
        LayoutSlices();
        dirty = true;
    }

    void GuiImage::SetPosition(const Math::Point2D& point)
    {
        if (point.x == position.x && point.y == position.y)
            return;
        position = point;
        // A move changes neither sizes nor texture coordinates, so placing the slices again is
        // enough.
        LayoutSlices();
        dirty = true;
    }

    void GuiImage::SetWidth(float value)
    {
        // Setting the same value again costs nothing, so callers may do it every frame without a
        // refill of the context.
        if (value == width)
            return;
        width = value;
        ComputeSlices();
        LayoutSlices();
        dirty = true;
    }

    void GuiImage::SetHeight(float value)
    {
        if (value == height)
            return;
        height = value;
        ComputeSlices();
        LayoutSlices();
        dirty = true;
    }

    void GuiImage::SetDepth(float value)
    {
        if (value == depth)
            return;
        depth = value;
        // Depth, opacity and colour do not touch the slices; they reach the context through the
        // painter at the next Draw.
        dirty = true;
    }

    void GuiImage::SetOpacity(float value)
    {
        if (value == opacity)
            return;
        opacity = value;
        dirty = true;
    }

    void GuiImage::SetModulationColor(const Math::Color& value)
    {
        if (value == colour)
            return;
        colour = value;
        dirty = true;
    }

    void GuiImage::Draw(const NRectangle& clip)
    {
        Graphics* painter = GetGraphics();
        if (!visible || painter == nullptr || context.Get() == nullptr)
            return;
        // The clip rectangle comes with the call and has no setter to mark it, so a change is
        // noticed here.
        if (clip != clipRectangle || sizedSlices != filledSlices)
        {
            clipRectangle = clip;
            dirty = true;
        }
        if (dirty)
        {
            // The painter is shared, and another control's clip, mirroring or filtering would
            // otherwise carry over.
            painter->Reset();
            painter->SetClipRectangle(clip);
            painter->SetDepth(depth);
            painter->SetOpacity(opacity);
            painter->SetColor(colour);
            painter->DrawImages(*context, slices, SliceCount, texture);
            filledSlices = sizedSlices;
            dirty = false;
        }
        // Outside the dirty branch: an unchanged image is queued again with the quads it already
        // has.
        painter->QueueImages(context);
    }

    void GuiImage::Prefetch(int level) const
    {
        // Level 0 fetches the object itself and other levels its context, whose pointer can be
        // read cheaply only once the object's lines have arrived.
        if (level == 0)
        {
            Core::PrefetchLines(this, HotBytes);
            // A button centres its text on the middle slice; a form's caption
            // is placed from its image's place and size.
            Core::PrefetchLines(&slices[CentreSlice], sizeof(TRectangle));
            // Counts bytes from opacity onwards, so what it covers depends on the order in which
            // the class declares its fields.
            Core::PrefetchLines(&opacity, sizeof(float) * 3 + sizeof(position));
        }
        else if (context.Get() != nullptr)
            Core::PrefetchLines(context.Get(), Core::CacheLineBytes);
    }

    void GuiImage::Save(Core::File& file)
    {
        // Load reads the same fields in the same order. The slices are stored ready-made, so
        // loading does not compute them again.
        RecordIO::WritePath(file, name);
        for (const TRectangle& slice : slices)
            WriteTRectangle(file, slice);
        file.Write(borders, sizeof(borders));
        file.WriteValue(textureWidth);
        file.WriteValue(textureHeight);
        file.WriteValue(static_cast<uint8_t>(visible ? 1 : 0));
        Math::WriteColor(file, colour);
        const float sizes[4] = {opacity, width, height, depth};
        file.Write(sizes, sizeof(sizes));
        Math::WriteVector2D(file, position);
        file.WriteValue(static_cast<int32_t>(stateIndex));
        WriteSkinStates(file, states);
        WriteNRectangle(file, clipRectangle);
    }

    void GuiImage::Load(Core::File& file)
    {
        RecordIO::ReadPath(file, name);
        for (TRectangle& slice : slices)
            ReadTRectangle(file, slice);
        // The mask is not in the file and is rebuilt from the slices just read.
        MarkSizedSlices();
        file.Read(borders, sizeof(borders));
        file.ReadValue(textureWidth);
        file.ReadValue(textureHeight);
        uint8_t visibleFlag = 1;
        file.ReadValue(visibleFlag);
        visible = visibleFlag != 0;
        Math::ReadColor(file, colour);
        float sizes[4] = {opacity, width, height, depth};
        // The four values are taken together or not at all.
        if (file.Read(sizes, sizeof(sizes)))
        {
            opacity = sizes[0];
            width = sizes[1];
            height = sizes[2];
            depth = sizes[3];
        }
        Math::ReadVector2D(file, position);
        int32_t index = 0;
        int32_t count = 0;
        file.ReadValue(index);
        file.ReadValue(count);
        // The state index picks a record: it must name one (or be 0 without any).
        const bool countFits = count >= 0 && static_cast<uint64_t>(count) * sizeof(GuiImageState) <= file.GetRemaining();
        const bool indexFits = index >= 0 && (index < count || (index == 0 && count == 0));
        // Checked before the resize, so a damaged count cannot ask for more records than the file
        // has bytes left. With a count of 3 the index may be 0 to 2; with none it must be 0.
        if (file.HasReadError() || !countFits || !indexFits)
        {
            file.SetReadError();
            return;
        }
        states.resize(static_cast<std::size_t>(count));
        if (count > 0)
            file.Read(states.data(), states.size() * sizeof(GuiImageState));
        stateIndex = static_cast<uint32_t>(index);
        ReadNRectangle(file, clipRectangle);
        if (file.HasReadError())
            return;
        loadResult = states.empty() ? SkinLoadResult::Empty : SkinLoadResult::Ok;
        texture = Renderer::GetTexture(name + ".png", false);
        // Created only after the whole record was read, and marked dirty so that the next visible
        // Draw fills it.
        CreateContexts();
        dirty = true;
    }
}

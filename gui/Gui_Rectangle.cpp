/*
 * Cuts rectangles against each other and carries them through streams. Clip takes the overlap from
 * Intersect and adjusts the texture coordinates to it. The stream functions for TRectangle handle
 * the plain rectangle first and then the corners by index, so reading and writing must keep the
 * same order.
 */
#include "Gui_Rectangle.h"

#include "Core_File.h"

#include <algorithm>

namespace GUI
{
    bool NRectangle::Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b)
    {
        const float l = std::max(a.left, b.left);
        const float bottomEdge = std::max(a.bottom, b.bottom);
        const float r = std::min(a.GetRight(), b.GetRight());
        const float t = std::min(a.GetTop(), b.GetTop());
        // All edges are computed before out is written, so out may be a or b. Spans 0 to 10 and 20
        // to 30 give l = 20, r = 10 and width -10.
        out = NRectangle(l, bottomEdge, r - l, t - bottomEdge);
        return out.IsValid();
    }

    bool TRectangle::Clip(TRectangle& out, const TRectangle& t, const NRectangle& c)
    {
        NRectangle cut;
        // A valid overlap lies within t and is at least one pixel each way, so the divisions by
        // t's width and height below never meet zero.
        if (!NRectangle::Intersect(cut, t, c))
            return false;
        const Math::Vector2D* uv = t.texCoords;
        const float du = uv[1].x - uv[0].x;
        const float dv = uv[3].y - uv[0].y;
        // With t from x = 0 to 100 cut to 25 to 100, cutLeft is 0.25; a u range of 0 to 1 then
        // starts at 0.25.
        const float cutLeft = (cut.left - t.left) / t.width;
        const float cutRight = (t.GetRight() - cut.GetRight()) / t.width;
        const float cutBottom = (cut.bottom - t.bottom) / t.height;
        const float cutTop = (t.GetTop() - cut.GetTop()) / t.height;

        // Built aside because uv points into t, which may be the same object as out.
        TRectangle result(cut);
        result.texCoords[0] = {uv[0].x + du * cutLeft, uv[0].y + dv * cutBottom};
        result.texCoords[1] = {uv[1].x - du * cutRight, uv[1].y + dv * cutBottom};
        result.texCoords[2] = {uv[2].x - du * cutRight, uv[2].y - dv * cutTop};
        result.texCoords[3] = {uv[3].x + du * cutLeft, uv[3].y - dv * cutTop};
        out = result;
        return true;
    }

    void WriteNRectangle(Core::File& file, const NRectangle& r)
    {
        const float values[4] = {r.left, r.bottom, r.width, r.height};
        file.Write(values, sizeof(values));
    }

    void ReadNRectangle(Core::File& file, NRectangle& r)
    {
        // Read aside, so a failed read leaves r whole.
        float values[4] = {r.left, r.bottom, r.width, r.height};
        if (!file.Read(values, sizeof(values)))
            return;
        r = NRectangle(values[0], values[1], values[2], values[3]);
    }

    void WriteTRectangle(Core::File& file, const TRectangle& r)
    {
        WriteNRectangle(file, r);
        for (const Math::Vector2D& uv : r.texCoords)
            Math::WriteVector2D(file, uv);
    }

    void ReadTRectangle(Core::File& file, TRectangle& r)
    {
        ReadNRectangle(file, r);
        for (Math::Vector2D& uv : r.texCoords)
            Math::ReadVector2D(file, uv);
    }
}

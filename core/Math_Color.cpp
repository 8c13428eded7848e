/*
 * Moves a colour through a file as one block, using a local array so that a failed read cannot
 * leave it half filled.
 */
#include "Math_Color.h"

#include "Core_File.h"

namespace Math
{
    void WriteColor(Core::File& file, const Color& color)
    {
        const float values[4] = {color.r, color.g, color.b, color.a};
        file.Write(values, sizeof(values));
    }

    bool ReadColor(Core::File& file, Color& color)
    {
        float values[4];
        if (!file.Read(values, sizeof(values)))
            return false;
        color = {values[0], values[1], values[2], values[3]};
        return true;
    }
}

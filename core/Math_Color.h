#pragma once

// Colours: red, green, blue and alpha as floats (opaque black by default),
// and their stream form.

namespace Core { class File; }

namespace Math
{
    struct Color
    {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 1.0f;

        constexpr Color() = default;
        constexpr Color(float red, float green, float blue, float alpha = 1.0f)
            : r(red), g(green), b(blue), a(alpha) {}

        bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
        bool operator!=(const Color& o) const { return !(*this == o); }
    };

    // Stream form: r, g, b, a as four little-endian floats (16 bytes). A
    // read that fails returns false and leaves the colour as it was.
    void WriteColor(Core::File& file, const Color& color);
    bool ReadColor(Core::File& file, Color& color);
}

#pragma once

// Builds the expected bytes of a record, value by value, little-endian.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestRecords
{
    class Bytes
    {
    public:
        template <class T>
        Bytes& Value(T value)
        {
            const auto* raw = reinterpret_cast<const uint8_t*>(&value);
            data.insert(data.end(), raw, raw + sizeof(T));
            return *this;
        }
        Bytes& F(float value) { return Value(value); }
        Bytes& U32(uint32_t value) { return Value(value); }
        Bytes& I32(int32_t value) { return Value(value); }
        Bytes& U8(uint8_t value) { return Value(value); }
        Bytes& Str(const std::string& text)
        {
            U32(static_cast<uint32_t>(text.size()));
            data.insert(data.end(), text.begin(), text.end());
            return *this;
        }
        Bytes& Point(float x, float y) { return F(x).F(y); }
        Bytes& Colour(float r, float g, float b, float a) { return F(r).F(g).F(b).F(a); }
        Bytes& Null() { return U8(0); }

        std::vector<uint8_t> data;
    };
}

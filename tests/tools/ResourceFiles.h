/*
 * Loads a whole file of the tree into a byte vector and picks little-endian numbers and
 * four-character tags out of it by byte offset. The wider readers are built on U16, so the result
 * does not depend on the machine's byte order. Callers check the vector's size first, as the
 * offsets are used as given.
 */
#pragma once
// Reading the generated resource tree from the tests (they run beside it).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ResourceFiles {

inline const std::string kRoot = "Resources/";

inline std::vector<std::uint8_t> Read(const std::string& relative)
{
    // A file that cannot be opened gives an empty vector, which the callers' size checks then
    // catch.
    std::ifstream in(kRoot + relative, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

inline std::int32_t I32(const std::vector<std::uint8_t>& b, size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

inline std::string Tag(const std::vector<std::uint8_t>& b, size_t at)
{
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

}  // namespace ResourceFiles

#pragma once
// Writing generated files: parent folders are created, and a file appears
// under its name only once it is complete (written beside it, then renamed).
#include <cstdint>
#include <string>
#include <vector>

#include "Resgen_Canvas.h"

namespace Resgen {

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> EncodePng(const Canvas& canvas);
bool WritePng(const std::string& path, const Canvas& canvas);

// Little-endian byte writer for the binary formats.
class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void Tag(const char (&fourcc)[5]);
    void Append(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace Resgen

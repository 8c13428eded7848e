/*
 * Encodes canvases as PNG and writes bytes to disk through a temporary file, reporting failure by
 * return value. ByteWriter builds binary data in memory for the same writer.
 */
#include "Resgen_Files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "stb_image_write.h"

namespace Resgen {

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The temporary lies in the target's folder, so the rename needs no copy across file systems;
    // the thread's hash helps keep concurrent writers apart.
    const std::string temporary =
        path + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000);
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered data, so a failure here counts as a failed write too.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncodePng(const Canvas& canvas)
{
    const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
    std::vector<std::uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, canvas.Width(), canvas.Height(), 4, rgba.data(), canvas.Width() * 4))
        return {};
    return out;
}

// A failed encode gives an empty vector and stops here, leaving an existing file untouched.
bool WritePng(const std::string& path, const Canvas& canvas)
{
    const std::vector<std::uint8_t> png = EncodePng(canvas);
    return !png.empty() && WriteFileAtomically(path, png);
}

void ByteWriter::U16(std::uint16_t v)
{
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v)
{
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
}

// Copies the bit pattern, not the value: 1.0f is written as 00 00 80 3F.
void ByteWriter::F32(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

// The array type takes a four-character literal with its terminator, which is not written.
void ByteWriter::Tag(const char (&fourcc)[5])
{
    for (int i = 0; i < 4; ++i)
        U8(static_cast<std::uint8_t>(fourcc[i]));
}

}  // namespace Resgen

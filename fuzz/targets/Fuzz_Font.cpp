// A bitmap font's ".fbf" metrics file. The font also loads its sheet, which
// needs the renderer of a running game.

#include "Engine_BitmapFont.h"
#include "FuzzSupport.h"
#include "FuzzVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FuzzSupport::SharedGame() == nullptr)
        return 0;
    static const std::string stem = FuzzSupport::TemporaryPath("font");
    if (!FuzzSupport::WriteFile(stem + ".fbf", data, size))
        return 0;
    Core::SmartPtr<Engine::BitmapFont> font = new Engine::BitmapFont(stem.c_str());
    Engine::GlyphRecord glyph;
    for (int code = 0; code < 256; ++code)
        font->GetGlyph(code, glyph);
    return FuzzSupport::Verdict(font->IsLoaded());
}

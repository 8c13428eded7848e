/*
 * Clone and Reset both rest on the defaulted copy operations, so a new member joins them by
 * itself.
 */
#include "Engine_TextRenderContext.h"

namespace Engine
{
    TextRenderContext::~TextRenderContext() = default;

    TextRenderContext* TextRenderContext::Clone() const { return MARROW_NEW TextRenderContext(*this); }

    void TextRenderContext::Reset() { *this = TextRenderContext(); }
}

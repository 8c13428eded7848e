/*
 * Translates small integer state codes into OpenGL constants, by table where the codes run on
 * without gaps and by comparison where two or three cases are enough. Unknown codes get a fixed
 * fallback instead of an error, except in PrimitiveMode, which reports them to the caller.
 */
#include "Internal_GLCodes.h"

#include <GL/glext.h>

#include <cstddef>

namespace Renderer::GLCodes {

// N is deduced from the table, so the bounds follow when an entry is added. With three entries,
// code 2 gives the last one, while 3 and -1 give the fallback.
template <size_t N>
static GLenum Lookup(const GLenum (&table)[N], int32_t code, GLenum fallback)
{
    return (code >= 0 && static_cast<size_t>(code) < N) ? table[code] : fallback;
}

GLenum ComparisonFunction(int32_t code)
{
    // The position in the table is the code. Codes 5 and 6 stand in the reverse of OpenGL's own
    // numbering, so adding the code to GL_NEVER would not do.
    static const GLenum table[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return Lookup(table, code, GL_NEVER);
}

GLenum BlendFactor(int32_t code)
{
    static const GLenum table[] = {GL_ZERO,          GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_COLOR,     GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,     GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
    return Lookup(table, code, GL_ZERO);
}

GLenum StencilOperation(int32_t code)
{
    static const GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return Lookup(table, code, GL_KEEP);
}

GLint FogMode(int32_t code)
{
    return code == 0 ? GL_LINEAR : (code == 1 ? GL_EXP : GL_EXP2);
}

GLenum FillingMode(int32_t code)
{
    return code == 0 ? GL_POINT : (code == 1 ? GL_LINE : GL_FILL);
}

GLenum ShadingModel(int32_t code)
{
    return code == 1 ? GL_SMOOTH : GL_FLAT;
}

GLenum CullingFace(int32_t code)
{
    return code == 0 ? GL_BACK : GL_FRONT;
}

GLint TextureMode(int32_t code)
{
    static const GLenum table[] = {GL_REPLACE, GL_DECAL, GL_MODULATE};
    return static_cast<GLint>(Lookup(table, code, GL_BLEND));
}

GLint WrapMode(int32_t code)
{
    static const GLenum table[] = {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return static_cast<GLint>(Lookup(table, code, GL_CLAMP));
}

// GL_POINTS comes back both for code 0 and for an unknown code, so callers must look at valid.
// Code 3 is unknown, and code 2 is a line strip although GL_LINE_STRIP itself is 3.
GLenum PrimitiveMode(int32_t type, bool& valid)
{
    valid = true;
    switch (type) {
    case 0: return GL_POINTS;
    case 1: return GL_LINES;
    case 2: return GL_LINE_STRIP;
    case 4: return GL_TRIANGLES;
    case 5: return GL_TRIANGLE_STRIP;
    case 6: return GL_TRIANGLE_FAN;
    default: valid = false; return GL_POINTS;
    }
}

} // namespace Renderer::GLCodes

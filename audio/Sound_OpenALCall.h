#pragma once

// Brackets one OpenAL call with alGetError: the error state is cleared before
// and read after, and the answer is whether the call succeeded.

#include <AL/al.h>

namespace Audio
{
    template <class Call>
    bool CallOpenAL(Call call)
    {
        alGetError();
        call();
        return alGetError() == AL_NO_ERROR;
    }
}

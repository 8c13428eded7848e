// The parser of the data message on arbitrary bytes: it must refuse what is
// short or malformed without reading past the payload.

#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::DataMessage message;
    if (Marrowgate::ReadData(data, size, message) && message.size > 0)
    {
        volatile uint8_t last = message.data[message.size - 1];
        (void)last;
    }
    return 0;
}

// The parser of the data message on arbitrary bytes: it must refuse what is
// short or malformed without reading past the payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::DataMessage message;
    const bool read = Marrowgate::ReadData(data, size, message);
    if (read && message.size > 0)
    {
        volatile uint8_t last = message.data[message.size - 1];
        (void)last;
    }
    return FuzzSupport::Verdict(read);
}

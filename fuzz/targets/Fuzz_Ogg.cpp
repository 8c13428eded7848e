// OGG sound data.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"
#include "Sound_OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The sound engine fills the decoder table when it starts; without it
    // every stream would be refused before a byte of it is read.
    static const bool decoderReady = (Audio::InitDecoderTable(), true);
    (void)decoderReady;
    return FuzzSupport::Verdict(FuzzSupport::ReadSound("sound.ogg", data, size));
}

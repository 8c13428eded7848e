#pragma once
// Sound effects, ambience and music, written as 16-bit PCM RIFF WAVE files.
#include <string>
#include <string_view>

#include "Resgen_Synth.h"
#include "Resgen_Table.h"

namespace Resgen {

bool WriteSound(const ResourceEntry& entry, const std::string& path);
AudioBuffer MakeEffect(std::string_view art, double seconds, int variant);
AudioBuffer MakeMusic(std::string_view style, double minimumSeconds);

}  // namespace Resgen

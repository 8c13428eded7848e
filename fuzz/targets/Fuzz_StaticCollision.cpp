// A layer's static collision file.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzSupport::TemporaryPath("static_collision");
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    Core::SmartPtr<Marrowgate::Layer> layer = new Marrowgate::Layer(0.0f);
    const bool read = layer->ReadInformation_StaticCollision(path.c_str());
    // Runs whatever the read returned, so the layer a refused file leaves behind is exercised too,
    // not just one that was filled completely.
    layer->SetVisibleCollisionData(true);
    return FuzzSupport::Verdict(read);
}

// Feeds the picture decoder any bytes; what decodes goes through the JPEG encoder and back, as
// a downloaded promotion picture does on its way into the device cache.
#include "platform/Log.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Decoding logs a line per refusal; the record would grow for the whole run.
    eng::Log::clearLines();
    eng::PictureLimits limits;
    limits.maxPixels = 4096 * 4096;
    const auto image =
        eng::decodePicture(std::span<const std::uint8_t>(data, size), "fuzz", limits);
    if (!image) {
        return 0;
    }
    const auto jpeg = eng::encodeJpeg(*image);
    if (!jpeg.empty() && !eng::decodePicture(std::span<const std::uint8_t>(jpeg), "fuzz jpeg")) {
        __builtin_trap(); // our own JPEG must read back
    }
    return 0;
}

#include "platform/sound/AlsaMessages.h"

#include <dlfcn.h>

namespace eng {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool quietAlsaMessages() {
    // Kept loaded for the run: unloading could reset the handler before SDL loads it again.
    static void* const alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) {
        return false;
    }
    const auto set =
        reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&dropAlsaMessage) == 0;
}

} // namespace eng

#include "platform/store/PersistentFolder.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace eng::persistent_folder {

#if defined(__EMSCRIPTEN__)

bool copiedOut() {
    return true;
}

// The queue lives in the page (app/web/shell.html, kolvaranCopyOut): the copy finishes in the
// browser's own time, after this frame.
void copyOut() {
    // clang-format off
    EM_ASM({
        if (Module.kolvaranCopyOut) {
            Module.kolvaranCopyOut();
        }
    });
    // clang-format on
}

#else

bool copiedOut() {
    return false;
}

void copyOut() {}

#endif

} // namespace eng::persistent_folder

/*
 * Bridges C++ and the web page: small JavaScript bodies read the browser's window or call
 * functions on Module, and thin C++ wrappers convert the types. Strings cross as zero-terminated
 * UTF-8, so text passed to the page ends at its first zero byte.
 */
#include "platform/browser/BrowserPage.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, kolvaran_query_bytes, (), {
    return lengthBytesUTF8(window.location.search || "");
});
// Writes at most size bytes, terminator included, so the buffer needs one byte more than the text.
EM_JS(void, kolvaran_query_copy, (char* out, int size), {
    stringToUTF8(window.location.search || "", out, size);
});
EM_JS(int, kolvaran_viewport_width, (), { return window.innerWidth | 0; });
EM_JS(int, kolvaran_viewport_height, (), { return window.innerHeight | 0; });
EM_JS(int, kolvaran_has_touch, (), {
    return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0;
});
// UTF8ToString makes a JavaScript string at once, so the C++ text need not outlive the call.
EM_JS(void, kolvaran_show_message, (const char* text), {
    Module.kolvaranShowMessage(UTF8ToString(text));
});
EM_JS(void, kolvaran_post_file, (const char* file, const char* path), {
    Module.kolvaranPostFile(UTF8ToString(file), UTF8ToString(path));
});
EM_JS(void, kolvaran_scene_shown, (const char* scene, double ms), {
    Module.kolvaranSceneShown(UTF8ToString(scene), ms);
});
EM_JS(void, kolvaran_run_ended, (int code), {
    Module.kolvaranRunEnded(code);
});
// clang-format on

} // namespace

namespace eng::browser_page {

// Measures first and then copies: "?a=1" takes 4 bytes, the buffer holds 5, and dropping the
// terminator leaves 4. An empty query still gets one byte for the terminator.
std::string queryString() {
    std::string query(static_cast<std::size_t>(kolvaran_query_bytes()) + 1, '\0');
    kolvaran_query_copy(query.data(), static_cast<int>(query.size()));
    query.pop_back(); // the terminating zero
    return query;
}

Vec2 viewportSize() {
    return {static_cast<float>(kolvaran_viewport_width()),
            static_cast<float>(kolvaran_viewport_height())};
}

bool hasTouch() {
    return kolvaran_has_touch() != 0;
}

double now() {
    return emscripten_get_now();
}

void showMessage(const std::string& text) {
    kolvaran_show_message(text.c_str());
}

void postFile(const std::filesystem::path& file, const std::string& path) {
    kolvaran_post_file(file.c_str(), path.c_str());
}

void sceneShown(const std::string& scene, double ms) {
    kolvaran_scene_shown(scene.c_str(), ms);
}

void runEnded(int exitCode) {
    kolvaran_run_ended(exitCode);
}

} // namespace eng::browser_page

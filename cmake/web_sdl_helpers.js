// SDL's sound and event code calls two JavaScript helpers of Emscripten's that Emscripten adds
// by itself only for its own copy of SDL; depending on them here brings them into the page.
mergeInto(LibraryManager.library, {
  kolvaran_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kolvaran_sdl_helpers: function() {},
});

#pragma once

// The OpenGL entry points. The desktop resolves them at run time through libepoxy (desktop GL
// or OpenGL ES 3.0, whichever context the window got); the browser's WebGL 2 is OpenGL ES 3.0
// and links its functions directly, so the renderer keeps to calls OpenGL ES 3.0 has.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#pragma once
// The GL entry points the renderer draws with: libepoxy's loader on the desktop, the browser's
// WebGL 2 (OpenGL ES 3.0) on the web. The only place that chooses between them.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

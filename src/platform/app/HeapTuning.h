#pragma once
// The C library's heap, tuned for a window drawn by a software GL driver. By default glibc hands
// memory freed at the top of the heap back to the system once 128 kB of it are free, and each brk
// grows the heap by what was asked alone; a driver that allocates and frees its vertex buffers for
// every draw then spends a fifth of the frame in the kernel, growing, trimming and faulting pages in.
// A few megabytes kept at hand stop that. Resident memory grows only by pages touched, so the cost
// is what the busiest frame used, once.

namespace Platform {

class HeapTuning {
public:
    static constexpr int TrimThresholdBytes = 32 << 20; // freed at the top before any goes back
    static constexpr int TopPadBytes = 4 << 20;         // extra on each growth of the heap

    // Once, before the window opens; a no-op where the C library is not glibc.
    static void ForRendering();
};

} // namespace Platform

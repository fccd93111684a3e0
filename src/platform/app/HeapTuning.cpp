#include "platform/app/HeapTuning.h"

#include <cstdlib> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void HeapTuning::ForRendering() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, TrimThresholdBytes);
    mallopt(M_TOP_PAD, TopPadBytes);
#endif
}

} // namespace Platform

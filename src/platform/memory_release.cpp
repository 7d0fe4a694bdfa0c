#include "platform/memory_release.h"

#include <cstdlib> // names the C library, so that glibc can be recognised

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zv {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zv

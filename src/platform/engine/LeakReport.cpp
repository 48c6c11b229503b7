#include "platform/engine/LeakReport.h"

#ifdef CUBEWELL_SANITIZE
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

void LeakReport::KeepLoadedLibraries() {
#ifdef CUBEWELL_SANITIZE
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            // Re-opening a loaded library with NODELETE marks it to stay; the extra reference
            // is given back at once.
            if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
                dlclose(handle);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine

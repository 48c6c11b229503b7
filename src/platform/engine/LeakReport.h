#pragma once
// Support for the leak report of sanitizer builds. The report is made when the process ends;
// by then the video subsystem has unloaded the GL driver it loaded for a display, so the report
// can no longer name the driver as the owner of the driver's own leaks, and the suppression that
// names it cannot match. In sanitizer builds KeepLoadedLibraries keeps every library loaded so
// far mapped until the process ends; in other builds it does nothing.

namespace engine {

class LeakReport {
  public:
    static void KeepLoadedLibraries();
};

}  // namespace engine

#pragma once
// Opening a web address in the desktop's browser. Only plain http and https addresses are
// opened: the address comes from configuration and goes to the system's opener, so anything
// else (another scheme, spaces, quotes, control characters) is refused with a warning.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebOpener {
  public:
    virtual ~WebOpener() = default;

    // Opens `url` when it is a web address; false (with a log line) when refused or failed.
    bool Open(const std::string& url);

    // "http://" or "https://" (any case), a host of letters, digits, dots and dashes with an
    // optional port, then printable characters that a URL may hold.
    static bool IsWebAddress(const std::string& url);

    // The process-wide opener (a LocalWebOpener unless replaced).
    static WebOpener& Get();
    static void Set(std::unique_ptr<WebOpener> opener);

  protected:
    // Opens an address that passed IsWebAddress.
    virtual bool OpenChecked(const std::string& url) = 0;
};

// Runs without a window open nothing: the address is logged and kept for tests.
class LocalWebOpener : public WebOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool OpenChecked(const std::string& url) override;

  private:
    std::vector<std::string> opened_;
};

// The system's browser: SDL_OpenURL on a desktop, a new tab in a browser page.
class SystemWebOpener : public WebOpener {
  protected:
    bool OpenChecked(const std::string& url) override;
};

}  // namespace engine

#pragma once
// The share sheet: hands a text to the world outside the game. A desktop has no share sheet;
// its stand-in is the clipboard (SDL), so the player can paste the text anywhere. The local
// stand-in for runs without a window keeps the texts in memory, like a clipboard of its own.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Offers `text`; true when it reached the clipboard (or what stands for it).
    virtual bool ShareText(const std::string& text) = 0;

    // The process-wide service (a LocalShareSheet unless replaced).
    static ShareSheet& Get();
    static void Set(std::unique_ptr<ShareSheet> service);
};

class LocalShareSheet : public ShareSheet {
  public:
    bool ShareText(const std::string& text) override;
    const std::vector<std::string>& shared() const { return shared_; }

  private:
    std::vector<std::string> shared_;
};

// The desktop's clipboard through SDL; needs SDL's video subsystem (a window).
class ClipboardShareSheet : public ShareSheet {
  public:
    bool ShareText(const std::string& text) override;
};

}  // namespace engine

#pragma once
// A preference store that lives in memory only: the default for tests, and the fallback
// when no database can be opened, so the game still runs (without keeping its settings).

#include <map>

#include "platform/storage/PrefsStore.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
  public:
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void ForEach(const std::function<void(const PrefEntry&)>& visit) const override;

  protected:
    std::optional<PrefValue> Read(std::string_view key) const override;
    void Write(std::string_view key, PrefValue value) override;

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine

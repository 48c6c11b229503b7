#pragma once
// A preference store that lives in memory only: the default for tests, and the fallback
// when no database can be opened, so the game still runs (without keeping its settings).
// As a fallback it stands for the database it replaces: it reports to SaveHealth, under that
// database's path, why nothing is saved, and every write returns false.

#include <map>

#include "platform/storage/PrefsStore.h"
#include "platform/storage/SaveHealth.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
  public:
    MemoryPrefsStore() = default;
    // The fallback for the database at `source`, which cannot be used because of `fault`.
    MemoryPrefsStore(std::string source, SaveFault fault, std::string detail);
    ~MemoryPrefsStore() override;
    MemoryPrefsStore(const MemoryPrefsStore&) = delete;
    MemoryPrefsStore& operator=(const MemoryPrefsStore&) = delete;

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Commit(const std::vector<PrefChange>& changes) override;
    void ForEach(const std::function<void(const PrefEntry&)>& visit) const override;
    bool Flush() override { return fault_ == SaveFault::None; }
    std::size_t unsavedChanges() const override { return unsaved_; }

  protected:
    std::optional<PrefValue> Read(std::string_view key) const override;
    bool Write(std::string_view key, PrefValue value) override;

  private:
    bool Changed();

    std::map<std::string, PrefValue, std::less<>> values_;
    std::string source_;
    SaveFault fault_ = SaveFault::None;
    std::size_t unsaved_ = 0;
};

}  // namespace engine

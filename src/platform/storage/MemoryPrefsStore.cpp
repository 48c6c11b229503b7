#include "platform/storage/MemoryPrefsStore.h"

namespace engine {

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() {
    values_.clear();
}

void MemoryPrefsStore::ForEach(const std::function<void(const PrefEntry&)>& visit) const {
    // Snapshot first: `visit` may write to or delete from the store.
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_)
        entries.push_back({key, value});
    for (const PrefEntry& e : entries)
        visit(e);
}

std::optional<PrefValue> MemoryPrefsStore::Read(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

}  // namespace engine

/*
 * Keeps preferences in a sorted map and answers each write according to how the store was made.
 * Without a fault a write succeeds; with one it still changes the map, so later reads see it, but
 * returns false and raises the unsaved count. Changed() makes that choice for every writing
 * method, after the map has been updated.
 */
#include "platform/storage/MemoryPrefsStore.h"

namespace engine {

MemoryPrefsStore::MemoryPrefsStore(std::string source, SaveFault fault, std::string detail)
    : source_(std::move(source)), fault_(fault) {
    SaveHealth::Failed(source_, fault_, std::move(detail));
}

MemoryPrefsStore::~MemoryPrefsStore() {
    // A default-made store reported nothing to SaveHealth, so it has nothing to take back.
    if (fault_ != SaveFault::None)
        SaveHealth::Saved(source_);
}

bool MemoryPrefsStore::Changed() {
    if (fault_ == SaveFault::None)
        return true;
    // fault_ never changes after construction, so this count only grows.
    ++unsaved_;
    return false;
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

bool MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
    return Changed();
}

bool MemoryPrefsStore::DeleteAll() {
    values_.clear();
    return Changed();
}

bool MemoryPrefsStore::Commit(const std::vector<PrefChange>& changes) {
    // Applied in order, so a key set and then deleted in one commit ends up missing.
    for (const PrefChange& c : changes) {
        if (c.value)
            values_.insert_or_assign(c.key, *c.value);
        else
            values_.erase(c.key);
    }
    return Changed();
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

bool MemoryPrefsStore::Write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    return Changed();
}

}  // namespace engine

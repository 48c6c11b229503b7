#include "platform/engine/Globals.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
    GlobalScope scope;
    Globals::Hook reset;
    Globals::Hook release;
};

// Made on first use: entries register while statics are initialised, in no fixed order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void Globals::Register(GlobalScope scope, Hook reset, Hook release) {
    Entries().push_back({scope, reset, release});
}

void Globals::Reset(GlobalScope scope) {
    for (const Entry& e : Entries())
        if (e.reset && (scope == GlobalScope::Process || e.scope == scope))
            e.reset();
}

void Globals::Release() {
    auto& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->release)
            it->release();
}

}  // namespace engine

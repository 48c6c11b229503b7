#pragma once
// A fuzz target: a reader of stored or authored data fed with any bytes at all. It must not
// crash, leak, hang or hit undefined behaviour, and a refusal must say why.
//
// Adding one is one file, fuzz/<Name>Fuzz.cpp:
//
//     CUBEWELL_FUZZ_TARGET(SavedGame) { GameState::Parse(data); }
//
// plus a few seed inputs in fuzz/corpus/<Name>/. Nothing else: the build makes a libFuzzer
// program of every such file (the `fuzz` preset, clang), `./test` runs each briefly,
// `scripts/fuzz` runs them long, and the unit suite replays every seed and every input under
// fuzz/regressions/<Name>/ through the same function. A crash found goes into that folder and
// stays a regression case.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace fuzz {

using TargetFn = void (*)(std::string_view data);

struct Target {
    const char* name;
    TargetFn run;
};

// Every target linked into this program.
inline std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

inline bool Register(const char* name, TargetFn run) {
    Targets().push_back({name, run});
    return true;
}

// A broken promise of the reader: stops the run so the input is kept as a crash.
[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzz::Broken(#condition, __FILE__, __LINE__))

#ifdef CUBEWELL_FUZZ_MAIN
// Built alone as a libFuzzer program: the target is the entry point, and the log stays quiet.
#define CUBEWELL_FUZZ_TARGET(Name)                                                    \
    static void Name##Fuzz(std::string_view data);                                    \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                              \
        engine::Log::SetStderrEnabled(false);                                         \
        return 0;                                                                     \
    }                                                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t n) { \
        Name##Fuzz(std::string_view(reinterpret_cast<const char*>(bytes), n));        \
        return 0;                                                                     \
    }                                                                                 \
    static void Name##Fuzz(std::string_view data)
#else
// Linked into the unit suite, which replays the corpora.
#define CUBEWELL_FUZZ_TARGET(Name)                                                              \
    static void Name##Fuzz(std::string_view data);                                              \
    [[maybe_unused]] static const bool Name##Registered = ::fuzz::Register(#Name, &Name##Fuzz); \
    static void Name##Fuzz(std::string_view data)
#endif

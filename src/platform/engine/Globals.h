#pragma once
// The process-wide state of the engine and of the game, contained. Whatever keeps state in
// static storage (the clock, input, the preference store, the sound output, a class-wide value
// of the game) declares once, from the source file that changes it, how to put it back as the
// process started and, for a singleton, how to free it:
//
//   namespace {
//   // A new run starts with no finger down and no key held.
//   const engine::GlobalState kInput(engine::GlobalScope::Run, &Input::Reset);
//   }
//
// A new Application resets the run scope, so a run never sees a touch or a posted callback of an
// earlier one; each test resets both scopes, so no suite sees what an earlier one configured. The
// end of the program releases the singletons while everything they use still exists.
//
// Not registered, on purpose: what is registered once and kept for the whole process (scene
// builders, templates of the resource table, meshes, authored data, loaded sound clips, the
// log), counters that only hand out fresh ids, and references that read empty by themselves
// once their object is gone (Ref).

namespace engine {

enum class GlobalScope {
    // What a run builds up as it plays (time, touches, posted callbacks, the overlay's commands,
    // presses in progress): cleared by every new Application.
    Run,
    // What the host sets up around a run (the preference store, the random seed, the sound
    // output, the screen size, the quality preset, overrides from the command line): kept by a
    // new Application, since a test may start the game twice on one store, as a player does.
    Process,
};

class Globals {
  public:
    // Plain functions: entries are registered while statics are initialised.
    using Hook = void (*)();

    // Registers one piece of state: `reset` puts it back as at process start, `release` (may be
    // null) frees what it holds. Hooks must not depend on the order they run in.
    static void Register(GlobalScope scope, Hook reset, Hook release = nullptr);

    // Resets the state of `scope`; Process resets both scopes, as the process started.
    // Application's constructor resets Run; every test starts with Process.
    static void Reset(GlobalScope scope);

    // Frees the singletons, last registered first: at the end of main and of the test program,
    // after the last Application. Services used afterwards start again from nothing.
    static void Release();
};

// Registers at static initialisation, so the entry is linked whenever the code that changes the
// state is.
struct GlobalState {
    GlobalState(GlobalScope scope, Globals::Hook reset, Globals::Hook release = nullptr) {
        Globals::Register(scope, reset, release);
    }
};

}  // namespace engine

# Unity builds: a target's sources compile as a few large translation units, so the headers they
# share (the standard library, fmt, glm, gtest) are parsed once per batch instead of once per
# source. A build from clean takes a fraction of the CPU time; an edit to one source recompiles
# its whole batch. The browser build always compiles this way; the native build does when
# CUBEWELL_UNITY is on (the release and asan presets, which ./test uses).

# A source whose file-local names meet another's in a batch compiles on its own: add it here
# when a unity build reports such a clash, one path a line. (AudioClipTest: GCC 12 reports a
# false -Wstringop-overflow in std::vector::insert when it inlines across its batch.)
set(CUBEWELL_UNITY_ALONE
  src/platform/storage/SqlitePrefsStore.cpp
  src/platform/services/GamesService.cpp
  src/platform/services/RewardedVideo.cpp
  src/platform/services/ShareSheet.cpp
  src/platform/services/WebOpener.cpp
  src/session/LeaderboardScreen.cpp
  src/bot/PlacementSearch.cpp
  src/services/ShareController.cpp
  src/shops/BoostsDocument.cpp
  fuzz/PrefsRowsFuzz.cpp
  tests/e2e/PlanetsE2ETest.cpp
  tests/e2e/RenderedShopsTest.cpp
  tests/e2e/ReplayE2ETest.cpp
  tests/e2e/SessionE2ETest.cpp
  tests/e2e/StorageFaultsE2ETest.cpp
  tests/e2e/TutorialE2ETest.cpp
  tests/platform/render/OverlayDiffTest.cpp
  tests/platform/sound/AudioClipTest.cpp
  tests/platform/storage/PrefsWriteFailureTest.cpp
  tests/platform/storage/SqlitePrefsStoreTest.cpp
  tests/shops/BoostsDocumentTest.cpp
)
set_source_files_properties(${CUBEWELL_UNITY_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# cubewell_unity(TARGET...): compiles the targets' sources in batches of CUBEWELL_UNITY_BATCH.
set(CUBEWELL_UNITY_BATCH 16 CACHE STRING "Sources per translation unit in a unity build")
function(cubewell_unity)
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE ${CUBEWELL_UNITY_BATCH})
  # GCC warns of a class deriving from a type in an anonymous namespace unless both are in the
  # file being compiled; in a batch every source is an included file (a test fixture in an
  # anonymous namespace, above all), and each source alone has no such warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endforeach()
  endif()
endfunction()

# The browser build: the game compiled to WebAssembly by emscripten (emcmake cmake ...), with the
# engine's browser backend (canvas, WebGL 2, the page's touch and keys, IndexedDB storage) in
# place of SDL's. The libraries Debian ships only for this machine are compiled from the copies
# in third_party/, each as one translation unit; the header libraries come from a folder that
# holds only them.
#
# Targets: cubewell (cubewell.js, .wasm, .data: the game with its data packed), cubewell_icon
# (the icon painter, run by node to draw the web app's icons) and cubewell_site (the page, its
# manifest, service worker and icons next to the game, in the build folder's site/).

set(CUBEWELL_BROWSER_DIR "${CMAKE_SOURCE_DIR}/web")

# The header libraries, and nothing else of /usr/include.
set(CUBEWELL_HEADER_LIBS "${CMAKE_BINARY_DIR}/header-libs")
file(MAKE_DIRECTORY "${CUBEWELL_HEADER_LIBS}")
foreach(lib glm nlohmann stb fmt fast_float)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${CUBEWELL_HEADER_LIBS}/${lib}" SYMBOLIC)
endforeach()

# Both compile and link: exceptions are WebAssembly's own (the JSON and XML readers throw), and
# tail calls carry a timed sequence's hand-over to the one it awaits (symmetric transfer).
set(CUBEWELL_BROWSER_FLAGS -fwasm-exceptions -mtail-call)
add_compile_options(${CUBEWELL_BROWSER_FLAGS})
# Coroutines come from the library's std::experimental (see platform/engine/Coroutine.h), which
# this compiler warns it will stop looking in.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${CUBEWELL_BROWSER_FLAGS})
# -O2: -O3 makes the module larger for no frame time a player would see.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

# Third-party libraries, one unity file each, without their warnings.
add_library(cubewell_bullet STATIC
  third_party/bullet/src/btLinearMathAll.cpp
  third_party/bullet/src/btBulletCollisionAll.cpp
  third_party/bullet/src/btBulletDynamicsAll.cpp)
target_include_directories(cubewell_bullet SYSTEM PUBLIC third_party/bullet/src)
target_compile_options(cubewell_bullet PRIVATE -w)

add_library(cubewell_pugixml STATIC third_party/pugixml/src/pugixml.cpp)
target_include_directories(cubewell_pugixml SYSTEM PUBLIC third_party/pugixml/src)
target_compile_options(cubewell_pugixml PRIVATE -w)

add_library(cubewell_imgui STATIC "${CUBEWELL_BROWSER_DIR}/unity/ImGuiAll.cpp")
target_include_directories(cubewell_imgui SYSTEM PUBLIC third_party/imgui)
target_compile_options(cubewell_imgui PRIVATE -w)

# SQLite for one thread, without what the preference store never uses.
add_library(cubewell_sqlite STATIC third_party/sqlite3/sqlite3.c)
target_include_directories(cubewell_sqlite SYSTEM PUBLIC third_party/sqlite3)
target_compile_definitions(cubewell_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
  SQLITE_DQS=0 SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_MAX_EXPR_DEPTH=0)
target_compile_options(cubewell_sqlite PRIVATE -w)

# The engine: every platform source but the SDL backend and the native-only helpers.
set(CUBEWELL_NATIVE_ONLY
  src/platform/device/SdlInput.cpp
  src/platform/render/Display.cpp
  src/platform/engine/LeakReport.cpp
  src/platform/engine/MainLoop.cpp)
foreach(source ${CUBEWELL_NATIVE_ONLY})
  list(REMOVE_ITEM PLATFORM_SOURCES "${CMAKE_SOURCE_DIR}/${source}")
endforeach()

add_library(cubewell_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(cubewell_platform PUBLIC src)
target_include_directories(cubewell_platform SYSTEM PUBLIC "${CUBEWELL_HEADER_LIBS}")
target_compile_options(cubewell_platform PRIVATE ${CUBEWELL_WARNINGS})
target_compile_definitions(cubewell_platform PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL
  FMT_HEADER_ONLY CUBEWELL_BROWSER CUBEWELL_DATA_DIR="/data")
target_compile_definitions(cubewell_platform PRIVATE
  CUBEWELL_INSTALL_DATA_RELATIVE="../data" CUBEWELL_INSTALL_DATA_DIR="/data")
target_link_libraries(cubewell_platform PUBLIC cubewell_pugixml
  PRIVATE cubewell_bullet cubewell_imgui cubewell_sqlite)

add_library(cubewell_game STATIC ${GAME_SOURCES})
target_compile_options(cubewell_game PRIVATE ${CUBEWELL_WARNINGS})
# The engine and the game compile as a few large translation units (see UnityBuild.cmake): the
# header libraries (fmt in header-only mode above all) are parsed once per batch, not once per
# source.
cubewell_unity(cubewell_platform cubewell_game)
target_compile_definitions(cubewell_game PRIVATE CUBEWELL_DEV_BUILD=$<BOOL:${CUBEWELL_DEV_BUILD}>)
target_link_libraries(cubewell_game PUBLIC cubewell_platform)

# The game's data and the fonts it draws with, packed into cubewell.data and unpacked into the
# page's memory before the game starts.
set(CUBEWELL_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(CUBEWELL_PRELOAD
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${CUBEWELL_FONT_DIR}/DejaVuSans.ttf@${CUBEWELL_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${CUBEWELL_FONT_DIR}/DejaVuSans-Bold.ttf@${CUBEWELL_FONT_DIR}/DejaVuSans-Bold.ttf")

add_executable(cubewell src/app/main.cpp)
target_compile_options(cubewell PRIVATE ${CUBEWELL_WARNINGS})
target_compile_definitions(cubewell PRIVATE CUBEWELL_VERSION="${PROJECT_VERSION}")
target_link_libraries(cubewell PRIVATE cubewell_game)
# The page's frame loop leaves main by a JavaScript exception and keeps the frames of main and of
# the run it plays (GameRun::Run, GameRun::Play), so their locals live on for the frames (see
# MainLoop). WebAssembly's exception handling would run their destructors on the way out; neither
# source has handlers of its own, so both are compiled without (and on their own, outside the
# batches).
set_source_files_properties(src/app/main.cpp src/app/GameRun.cpp TARGET_DIRECTORY cubewell
  PROPERTIES COMPILE_OPTIONS -fno-exceptions SKIP_UNITY_BUILD_INCLUSION ON)
target_link_options(cubewell PRIVATE
  -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=2097152
  -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=['FS']
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  -lidbfs.js -lopenal
  "SHELL:--pre-js ${CUBEWELL_BROWSER_DIR}/pre.js"
  ${CUBEWELL_PRELOAD})
set_property(TARGET cubewell APPEND PROPERTY LINK_DEPENDS
  "${CUBEWELL_BROWSER_DIR}/pre.js")

# The icon painter, for node: it draws the web app's icons at build time.
add_executable(cubewell_icon tools/iconexport/main.cpp tools/iconexport/GuiRasterizer.cpp)
target_include_directories(cubewell_icon PRIVATE tools/iconexport)
target_compile_options(cubewell_icon PRIVATE ${CUBEWELL_WARNINGS})
target_link_libraries(cubewell_icon PRIVATE cubewell_game)
target_link_options(cubewell_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1)

# The site: the page and its parts, the game and the icons, in one folder ready to serve.
set(CUBEWELL_SITE "${CMAKE_BINARY_DIR}/site")
set(CUBEWELL_SITE_FILES index.html nowebgl.html manifest.webmanifest page.js page.css)
set(CUBEWELL_SITE_OUTPUTS)
foreach(file ${CUBEWELL_SITE_FILES})
  add_custom_command(OUTPUT "${CUBEWELL_SITE}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CUBEWELL_BROWSER_DIR}/site/${file}" "${CUBEWELL_SITE}/${file}"
    DEPENDS "${CUBEWELL_BROWSER_DIR}/site/${file}" VERBATIM)
  list(APPEND CUBEWELL_SITE_OUTPUTS "${CUBEWELL_SITE}/${file}")
endforeach()
foreach(size 192 512)
  set(icon "${CUBEWELL_SITE}/icon-${size}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CUBEWELL_SITE}"
    COMMAND node --no-experimental-fetch "$<TARGET_FILE:cubewell_icon>" "${icon}" ${size}
    DEPENDS cubewell_icon COMMENT "Drawing the ${size}x${size} web app icon" VERBATIM)
  list(APPEND CUBEWELL_SITE_OUTPUTS "${icon}")
endforeach()
add_custom_command(OUTPUT "${CUBEWELL_SITE}/cubewell.wasm"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CUBEWELL_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE_DIR:cubewell>/cubewell.js"
          "$<TARGET_FILE_DIR:cubewell>/cubewell.wasm" "$<TARGET_FILE_DIR:cubewell>/cubewell.data"
          "${CUBEWELL_SITE}/"
  DEPENDS cubewell VERBATIM)
list(APPEND CUBEWELL_SITE_OUTPUTS "${CUBEWELL_SITE}/cubewell.wasm")
# The service worker's cache is named after what it serves, so a new build replaces it.
add_custom_target(cubewell_site ALL
  COMMAND node "${CUBEWELL_BROWSER_DIR}/tools/stamp-site.mjs" "${CUBEWELL_BROWSER_DIR}/site/sw.js"
          "${CUBEWELL_SITE}"
  DEPENDS ${CUBEWELL_SITE_OUTPUTS} VERBATIM)

# The browser build's libraries: compiled by scripts/web from the Debian sources into POPTOWN_WEB_PREFIX.
# The targets carry the same names as the desktop's, so the engine and game link the same way.
set(POPTOWN_WEB_PREFIX "" CACHE PATH "Prefix of the wasm libraries (scripts/web deps builds it)")
if(NOT EXISTS "${POPTOWN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in POPTOWN_WEB_PREFIX='${POPTOWN_WEB_PREFIX}': build with scripts/web")
endif()
set(web_include "${POPTOWN_WEB_PREFIX}/include")
set(web_lib "${POPTOWN_WEB_PREFIX}/lib")
# Gaps of Emscripten's libc++ 13 (<coroutine>) and the GL header the engine includes.
include_directories(SYSTEM "${POPTOWN_WEB_PREFIX}/shim" "${web_include}")
# The game's JSON readers catch exceptions (Emscripten leaves them off by default); coroutines are
# the experimental ones of libc++ 13, and their symmetric transfer needs WebAssembly tail calls.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)

function(poptown_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARG_LIBS})
    list(APPEND libs "${web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
endfunction()

poptown_web_library(Threads::Threads)
poptown_web_library(nlohmann_json::nlohmann_json)
poptown_web_library(glm::glm)
poptown_web_library(GTest::gtest LIBS gtest)
poptown_web_library(GTest::gmock)
poptown_web_library(GTest::gtest_main LIBS gtest_main gtest)
poptown_web_library(PkgConfig::ZIP LIBS zip z)
poptown_web_library(PkgConfig::ARCHIVE LIBS archive z)
poptown_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES "${web_include}/SDL2")
poptown_web_library(PkgConfig::EPOXY LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
poptown_web_library(PkgConfig::OPENAL LINK "-lopenal")
poptown_web_library(PkgConfig::STB LIBS stb INCLUDES "${web_include}/stb")
poptown_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES "${web_include}/imgui")
set(CLI11_INCLUDE_DIR "${web_include}")
set(TWEENY_INCLUDE_DIR "${web_include}/tweeny")

# One interface target that carries the language level, warnings and Qt defines for every target.
add_library(pelmo_options INTERFACE)
target_compile_features(pelmo_options INTERFACE cxx_std_20)
target_compile_options(pelmo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(PELMO_WERROR)
  target_compile_options(pelmo_options INTERFACE -Werror)
endif()
target_compile_definitions(pelmo_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

option(PELMO_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(PELMO_SANITIZE)
  target_compile_options(pelmo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(pelmo_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects the sources of the given folders (relative to src/) into a list.
function(pelmo_collect_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp"
      "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# libFuzzer harnesses under tests/fuzz (clang only). Every library gets the fuzzer's coverage hooks; the
# harnesses link the fuzzer's main. Usually together with PELMO_SANITIZE (scripts/fuzz.sh).
option(PELMO_FUZZ "Build the fuzz harnesses (needs clang)" OFF)
if(PELMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PELMO_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  target_compile_options(pelmo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

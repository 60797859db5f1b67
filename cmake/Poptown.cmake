# Warnings as errors for our own code only.
function(poptown_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  # The desktop compiler's warnings are the house rule; clang's extra ones (the fuzz and web builds)
  # are shown without stopping those builds.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()

# A library made of every .cpp below the given folders (new files are picked up on the next build).
function(poptown_library target)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  poptown_warnings(${target})
endfunction()

# One engine module: the .cpp files of engine/<dir> (not its subfolders) as a library, and its headers
# staged as links under the build's modules/<target>/engine/<dir>/. That staged folder is the only way
# to reach the module's headers, and it is a usage requirement of the target, so only targets that link
# the module can include it: `#include "engine/ui/Text.h"` in a module that does not link engine_ui finds
# no such file. New headers are staged on the next build (the globs re-run the configuration).
function(poptown_engine_module target)
  cmake_parse_arguments(ARG "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/${ARG_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/${ARG_DIR}/*.h")
  set(stage "${CMAKE_BINARY_DIR}/modules/${target}")
  file(REMOVE_RECURSE "${stage}")
  file(MAKE_DIRECTORY "${stage}/engine/${ARG_DIR}")
  foreach(header ${headers})
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${stage}/engine/${ARG_DIR}/${name}" SYMBOLIC)
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    poptown_warnings(${target})
    target_include_directories(${target} PUBLIC "${stage}")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE "${stage}")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# A program whose sources compile in an object library, <target>_objects, linked to LINK. A program
# waits for every library it links and for the table archive before anything of it is compiled; its
# object library waits only for what compiling needs, so the programs compile beside the libraries
# and only their links wait. Compile settings go on <target>_objects.
function(poptown_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${target}_objects OBJECT ${ARG_SOURCES})
  poptown_warnings(${target}_objects)
  target_link_libraries(${target}_objects PUBLIC ${ARG_LINK})
  add_executable(${target})
  target_link_libraries(${target} PRIVATE ${target}_objects)
endfunction()

# Warnings apply to our own code only; third-party headers come in as SYSTEM.
function(orbix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports std::string copies as overlapping memcpy at -O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(ORBIX_SANITIZE)
  add_compile_options(-fsanitize=${ORBIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORBIX_SANITIZE})
endif()

# Collects the sources of the given folders (relative to the source root).
function(orbix_collect_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The big third-party headers (the JSON library alone takes seconds to parse) are compiled
# once per target instead of once per file. Only for targets with many sources: a
# precompiled header costs about as much as one file.
# Clang only: GCC 12 then reports its own -O2 bounds warnings from inside the standard
# headers as if they were ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  option(ORBIX_PCH "Precompile the common third-party headers" ON)
else()
  option(ORBIX_PCH "Precompile the common third-party headers" OFF)
endif()
function(orbix_precompile target)
  if(NOT ORBIX_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <filesystem> <functional> <map> <memory> <optional> <span> <sstream> <string>
    <unordered_map> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <nlohmann/json.hpp> ${ARGN})
endfunction()

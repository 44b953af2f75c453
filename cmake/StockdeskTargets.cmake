# Shared settings of every target: warnings, the Qt modules and one
# precompiled header of Qt that all targets reuse.

# Unity batches: each target compiles its sources in units of a few files, so
# that the precompiled header is loaded and Qt's inline code is compiled once
# per unit instead of once per file. Small batches keep error messages and an
# edit's rebuild short. Files of one batch share one translation unit, so
# within a library
# - names in anonymous namespaces and static functions are unique (a helper
#   that two files need belongs in a header of the library);
# - a using-declaration at namespace scope is seen by the files after it:
#   one that could mean something else elsewhere (FieldKind exists in more
#   than one namespace) is written out instead, and a test in namespace
#   sd::<library> names the shared test helpers sd::test::, since another
#   test of its batch may open sd::<library>::test;
# - a class held by another class outside the anonymous namespace is not in
#   it either.
# A file that cannot join a batch sets STOCKDESK_OWN_UNIT and says why.
#
# The batches are files of the build that include their sources by their path
# under the source folder, found through its include path (CMake's own unity
# files name them by absolute path). So a batch reads the same in every clone,
# and the compiler cache serves a build of another clone, wherever it lies.
set(STOCKDESK_UNITY_BATCH 8 CACHE STRING "Source files per unity compile unit (0: a target's files in one unit)")

# Replaces the C++ sources of `target` under the source folder by batches.
# The sources stay in the target, as headers, so that AUTOMOC still reads them.
function(stockdesk_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(text "")
  set(count 0)
  set(index 0)
  set(batched "")
  set(units "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(own ${source} STOCKDESK_OWN_UNIT)
    get_source_file_property(generated ${source} GENERATED)
    if(own OR generated)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    string(APPEND text "#include \"${relative}\"\n")
    list(APPEND batched ${source})
    math(EXPR count "${count} + 1")
    if(STOCKDESK_UNITY_BATCH GREATER 0 AND count EQUAL STOCKDESK_UNITY_BATCH)
      set(unit "${folder}/batch_${index}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}" @ONLY)
      list(APPEND units "${unit}")
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    set(unit "${folder}/batch_${index}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}" @ONLY)
    list(APPEND units "${unit}")
  endif()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${units})
  endif()
endfunction()

# A target's sources compile as soon as their headers' moc output exists; they
# need not wait for the libraries they link to.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# lld links the programs several times faster than the default linker.
# (mold 1.10 was tried: depending on the build's folder it can place the
# thread-local block so that a program's read-only-after-relocation range
# starts on a page no segment maps, and the program then fails to load.)
find_program(STOCKDESK_LLD ld.lld)
if(STOCKDESK_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_library(stockdesk_options INTERFACE)
target_compile_options(stockdesk_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_link_libraries(stockdesk_options INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport)

# The precompiled header lives on a small library of its own; every other
# target reuses it, so the Qt headers are parsed once per build.
add_library(stockdesk_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(stockdesk_pch PUBLIC stockdesk_options)
# Named through the include path, as the batches name their sources.
target_include_directories(stockdesk_pch PUBLIC ${PROJECT_SOURCE_DIR})
target_precompile_headers(stockdesk_pch PRIVATE [["cmake/pch.h"]])
set_target_properties(stockdesk_pch PROPERTIES AUTOMOC OFF)

# The libraries without windows (database, data, platform, session, the
# catalogue of document kinds, the template) see no QtWidgets at all: a
# widget header included there fails the build, so the layering holds by
# construction, and their precompiled header is smaller.
add_library(stockdesk_core_options INTERFACE)
target_compile_options(stockdesk_core_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_link_libraries(stockdesk_core_options INTERFACE Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network)

add_library(stockdesk_core_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/core_pch.cpp)
target_link_libraries(stockdesk_core_pch PUBLIC stockdesk_core_options)
target_include_directories(stockdesk_core_pch PUBLIC ${PROJECT_SOURCE_DIR})
target_precompile_headers(stockdesk_core_pch PRIVATE [["cmake/core_pch.h"]])
set_target_properties(stockdesk_core_pch PROPERTIES AUTOMOC OFF)

# A static library on one set of options and its precompiled header.
function(stockdesk_add_library name options pch)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${options} ${ARG_LINKS})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  stockdesk_unity_batches(${name})
endfunction()

# stockdesk_core_library(<name> SOURCES ... [LINKS ...])
# A library without windows; it may link only other such libraries.
function(stockdesk_core_library name)
  stockdesk_add_library(${name} stockdesk_core_options stockdesk_core_pch ${ARGN})
endfunction()

# stockdesk_library(<name> SOURCES ... [LINKS ...])
# One static library per source folder.
function(stockdesk_library name)
  stockdesk_add_library(${name} stockdesk_options stockdesk_pch ${ARGN})
endfunction()

# stockdesk_executable(<name> SOURCES ... [LINKS ...])
function(stockdesk_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE stockdesk_options ${ARG_LINKS})
  target_precompile_headers(${name} REUSE_FROM stockdesk_pch)
  stockdesk_unity_batches(${name})
endfunction()

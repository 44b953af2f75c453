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
# A file that cannot join a batch sets SKIP_UNITY_BUILD_INCLUSION and says why.
set(STOCKDESK_UNITY_BATCH 8 CACHE STRING "Source files per unity compile unit (0: a library's files in one unit)")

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
target_precompile_headers(stockdesk_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch.h)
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
target_precompile_headers(stockdesk_core_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/core_pch.h)
set_target_properties(stockdesk_core_pch PROPERTIES AUTOMOC OFF)

# A static library on one set of options and its precompiled header.
function(stockdesk_add_library name options pch)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${options} ${ARG_LINKS})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${STOCKDESK_UNITY_BATCH})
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
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${STOCKDESK_UNITY_BATCH})
endfunction()

# Compiling is most of a clean build, and most of compiling a unit is parsing
# the standard library, GoogleTest and the statics headers again. Libraries
# and test programs therefore compile their sources in batches (a unity
# build), so that a batch parses them once. A file whose file-local names
# clash with a neighbour's is listed in cmake/UnityExclusions.cmake and
# compiled alone. Turn it off for quick one-file rebuilds while editing.
#
# The batch files are written here rather than by CMake's own unity build,
# whose batches include their sources by absolute path: __FILE__ (in every
# GoogleTest assertion) then names the checkout's folder, and a compiler
# cache shared by clones in other folders never hits. These include each
# source by its path under the checkout, found through the include path.
option(QUENDRILL_UNITY "Compile libraries and test programs in batches" ON)
include(${CMAKE_CURRENT_LIST_DIR}/UnityExclusions.cmake)
function(quendrill_batch_sources target)
  if(NOT QUENDRILL_UNITY)
    return()
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  # Batches never mix folders: a folder's files share conventions (the
  # toolkit's tests name the toolkit cGame, the shell's the whole one).
  get_target_property(sources ${target} SOURCES)
  set(batches)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|c)$")
      continue()
    endif()
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
    if(relative IN_LIST QUENDRILL_UNITY_EXCLUSIONS)
      continue()
    endif()
    get_filename_component(folder "${relative}" DIRECTORY)
    get_filename_component(extension "${relative}" LAST_EXT)
    string(MAKE_C_IDENTIFIER "${folder}" group)
    if(relative IN_LIST QUENDRILL_OPTIMISED_TESTS)
      string(APPEND group "_optimised")
    endif()
    if(NOT DEFINED count_${group})
      set(count_${group} 0)
    endif()
    math(EXPR batch "${count_${group}} / 16")
    math(EXPR count_${group} "${count_${group}} + 1")
    set(name "${group}_${batch}${extension}")
    if(NOT name IN_LIST batches)
      list(APPEND batches "${name}")
      set(content_${name} "/* Generated: one batch of ${target}'s sources. */\n")
    endif()
    string(APPEND content_${name} "#include \"${relative}\"\n")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  foreach(name ${batches})
    set(file "${CMAKE_CURRENT_BINARY_DIR}/batches/${target}/${name}")
    # Rewritten only when its list changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${file}" CONTENT "${content_${name}}")
    target_sources(${target} PRIVATE "${file}")
    if(name MATCHES "_optimised_")
      quendrill_keep_optimised("${file}" ${target})
    endif()
  endforeach()
endfunction()

# One static library per top-level folder. Sources are picked up by folder so
# that adding a unit needs no build-file edit.
function(quendrill_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  quendrill_batch_sources(${name})
endfunction()

# A test program's own code does little at run time: what it tests is compiled
# in the libraries at the build's level. Unoptimised, the test sources compile
# two to three times faster, which is most of a clean build.
function(quendrill_unoptimised target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# The runtime's collector tests count on a stack free of stale pointers to
# the objects they expect collected, which only optimised code gives: these
# test sources keep the build's level (they are batched apart).
set(QUENDRILL_OPTIMISED_TESTS
  tests/runtime/gc_collector_test.cpp
  tests/runtime/gc_exhaustion_test.cpp
  tests/runtime/gc_reachability_test.cpp
  tests/runtime/gc_reference_fields_test.cpp
  tests/runtime/thread_table_test.cpp)
function(quendrill_keep_optimised source target)
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "$<IF:$<CONFIG:Release>,-O2,-O1>")
endfunction()

# One GoogleTest program per top-level folder, labelled with the folder. CTest
# runs each program as a few shards (one process each): starting a process per
# test costs more than most tests, above all under the sanitizers.
set(QUENDRILL_TEST_SHARDS 4 CACHE STRING "CTest shards per test program")
function(quendrill_test_program name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock Threads::Threads)
  quendrill_unoptimised(${name})
  quendrill_batch_sources(${name})
  # Those compiled alone (or with batching off) are kept optimised one by one.
  foreach(source ${sources})
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
    if(relative IN_LIST QUENDRILL_OPTIMISED_TESTS AND
       (NOT QUENDRILL_UNITY OR relative IN_LIST QUENDRILL_UNITY_EXCLUSIONS))
      quendrill_keep_optimised("${source}" ${name})
    endif()
  endforeach()
  # A program of long tests may ask for more shards (<name>_shards), and one
  # that takes long in all may be started first (<name>_cost: CTest runs the
  # costliest first when it has no timings of its own yet, as on a clean clone).
  set(shards ${QUENDRILL_TEST_SHARDS})
  if(DEFINED ${name}_shards)
    set(shards ${${name}_shards})
  endif()
  set(cost 0)
  if(DEFINED ${name}_cost)
    set(cost ${${name}_cost})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}.shard${index} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.shard${index} PROPERTIES
      LABELS ${folder} COST ${cost}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

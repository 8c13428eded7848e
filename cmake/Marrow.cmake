# Small helpers so that each module's CMakeLists stays a few lines long.

# The standard library is most of what each source file parses: the modules,
# the game and the test programs read it from a precompiled header.
set(MARROW_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <limits> <list> <map> <memory> <new> <optional> <set>
  <span> <string> <type_traits> <utility> <vector>)

# marrow_precompile(TARGET [headers...]): the standard headers, and the
# headers named, precompiled for the target's C++ sources.
function(marrow_precompile target)
  if(NOT MARROW_PCH)
    return()
  endif()
  foreach(header IN LISTS MARROW_PCH_STD ARGN)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
endfunction()

# marrow_batch(TARGET SIZE): the target's sources compiled SIZE to a file, in
# builds that do so (MARROW_UNITY). The files of a batch share one anonymous
# namespace, so their file-local names must differ; a source that cannot
# share (SKIP_UNITY_BUILD_INCLUSION) is compiled alone.
function(marrow_batch target size)
  if(NOT MARROW_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes its files, and g++ then takes a test fixture of a
    # file's anonymous namespace for one declared in a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# marrow_module(NAME [PUBLIC_DEPS ...]): a static library of every .cpp in the
# module's folder; the folder itself is the public include directory.
function(marrow_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL PROPERTY MARROW_DEPS_${name} "${ARGN}")
  marrow_precompile(${name})
  marrow_batch(${name} 8)
  marrow_lto_objects(${name})
endfunction()

# marrow_link(TARGET modules...): links the modules and, transitively, the
# modules they use. The object files of each module above core go into the
# link themselves, so none of them can be dropped: classes that are only
# reached through their class registrar (by name, from a stream) would
# otherwise be left out by the linker, which takes from an archive only the
# members that resolve a symbol. (Repeated --whole-archive options are merged
# by CMake, and the modules' circular links would name an archive twice.)
# The archives stay on the line for their usage requirements and add nothing.
# Core registers only Core::Object, which every program uses, and holds the
# program entry that asks for CreateApplication, so it is linked as usual.
function(marrow_link target)
  marrow_module_closure(closure ${ARGN})
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(module IN LISTS closure)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${module}>)
  endforeach()
endfunction()

# marrow_module_closure(OUT modules...): the modules named and those they use,
# core left out, each once.
function(marrow_module_closure out)
  set(closure "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    get_property(known GLOBAL PROPERTY MARROW_DEPS_${item} SET)
    if(NOT known OR item IN_LIST closure OR item STREQUAL "core")
      continue()
    endif()
    list(APPEND closure ${item})
    get_property(deps GLOBAL PROPERTY MARROW_DEPS_${item})
    list(APPEND queue ${deps})
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# marrow_tests(NAME [SERIAL] [RESOURCES] [LABEL label FILTER gtest-filter
# [TIMEOUT s]] deps...): one GoogleTest executable NAME_tests of every .cpp in
# the calling folder, each test registered with CTest and labelled NAME, so
# that `ctest -L NAME` runs the program's tests and no others. Tests run in the
# binary folder, beside the generated resource tree; RESOURCES makes the
# program wait for that tree (for programs whose tests read it), and a
# program without it builds no more than it links. SERIAL keeps other tests
# from running beside these (for tests that listen to a real-time device).
# LABEL gives a second CTest label to the tests that FILTER selects, and to
# no others; TIMEOUT gives those tests a time limit of their own in place of
# the usual 600 s and starts them before the others.
function(marrow_tests name)
  cmake_parse_arguments(ARG "SERIAL;RESOURCES" "LABEL;FILTER;TIMEOUT" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Every program can run its tests again in fresh children and wait for any
  # child with a time limit (tests/support/ChildProcess.h), and has scratch
  # folders of its own that go when it ends (tests/support/ProcessFolders.h),
  # capture files included (tests/support/CaptureFiles.h).
  add_executable(${name}_tests ${sources} ${CMAKE_SOURCE_DIR}/tests/support/ChildProcess.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/ProcessFolders.cpp ${CMAKE_SOURCE_DIR}/tests/support/CaptureFiles.cpp)
  marrow_link(${name}_tests ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # A program of the engine's modules reads the math types' printers before
  # each of its sources, so that every failed comparison of vectors, points,
  # colours or matrices shows their values.
  marrow_module_closure(modules ${ARG_UNPARSED_ARGUMENTS})
  if(modules OR "core" IN_LIST ARG_UNPARSED_ARGUMENTS)
    set(printers ${CMAKE_SOURCE_DIR}/tests/support/MathPrinters.h)
    marrow_precompile(${name}_tests <gtest/gtest.h> ${printers})
    if(NOT MARROW_PCH)
      target_compile_options(${name}_tests PRIVATE "SHELL:-include ${printers}")
    endif()
  else()
    marrow_precompile(${name}_tests <gtest/gtest.h>)
  endif()
  # A test that leaves a quit pending (or, with the framework, a game alive)
  # to the next one fails (tests/support/LeftStateChecks.h).
  if(modules OR "core" IN_LIST ARG_UNPARSED_ARGUMENTS)
    target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/LeftStateChecks.cpp)
  endif()
  if("framework" IN_LIST modules)
    target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/LeftGameChecks.cpp)
  endif()
  marrow_batch(${name}_tests 8)
  # The test programs' own code does little of the work they run: under the
  # sanitizers it is not optimised, which saves a third of its compile time.
  if(MARROW_SANITIZE OR MARROW_TSAN)
    target_compile_options(${name}_tests PRIVATE -O0)
  endif()
  # Leaks of libraries unloaded before exit keep their library's name
  # (tests/support/KeepLibrariesLoaded.cpp).
  if(MARROW_SANITIZE)
    target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/KeepLibrariesLoaded.cpp)
    target_link_options(${name}_tests PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
  # Each process's ThreadSanitizer verdict its own, forked children included
  # (tests/support/ThreadSanitizerVerdict.cpp); the runtime finds the hooks
  # among the program's exported symbols.
  if(MARROW_TSAN)
    target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/ThreadSanitizerVerdict.cpp)
    target_link_options(${name}_tests PRIVATE
      -Wl,--export-dynamic-symbol=__tsan_on_report -Wl,--export-dynamic-symbol=__tsan_on_finalize)
  endif()
  # g++ 12 optimising reports overlapping copies, uninitialised reads and
  # copies out of bounds inside inlined std::string code that cannot happen
  # (its bugs 105329, 105545, 105651; the bounds at -O2, in the desk tree);
  # test code builds strings freely, so only there are these silenced in
  # optimised builds. The engine and the game keep them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(false_warnings -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread
                       -Wno-array-bounds)
    target_compile_options(${name}_tests PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:${false_warnings}>)
  endif()
  if(ARG_RESOURCES AND TARGET marrow_resources)
    add_dependencies(${name}_tests marrow_resources)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  set(discovery
    WORKING_DIRECTORY ${MARROW_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120)
  set(properties TIMEOUT 600 RUN_SERIAL ${serial})
  if(ARG_LABEL)
    set(filtered ${properties})
    if(ARG_TIMEOUT)
      # Long tests start first, so that they do not hold up the end of a
      # parallel run.
      set(filtered TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial} COST 1000)
    endif()
    gtest_discover_tests(${name}_tests ${discovery} TEST_FILTER "${ARG_FILTER}"
      TEST_LIST ${name}_labelled_tests PROPERTIES ${filtered})
    gtest_discover_tests(${name}_tests ${discovery} TEST_FILTER "-${ARG_FILTER}"
      TEST_LIST ${name}_tests_found PROPERTIES ${properties})
    marrow_label_tests(labels ${name}_labelled_tests ${name} ${ARG_LABEL})
    # scripts/run_whole_programs.sh runs the labelled tests whole apart.
    file(WRITE ${MARROW_BIN_DIR}/${name}_tests.${ARG_LABEL}.filter "${ARG_FILTER}\n")
  else()
    gtest_discover_tests(${name}_tests ${discovery} TEST_LIST ${name}_tests_found PROPERTIES ${properties})
  endif()
  # Every test of the program carries its name as a label, whichever file
  # defines it (`ctest -L NAME`).
  marrow_label_tests(module_labels ${name}_tests_found ${name})
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_test_labels.cmake)
  file(WRITE ${label_script} "${module_labels}${labels}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# marrow_label_tests(OUT LIST labels...): the lines of a CTest script that
# give the labels to the tests of a discovery list (gtest_discover_tests'
# TEST_LIST). The tests are known only once CTest has had the program list
# them, so the script is read after the discovery's own.
function(marrow_label_tests out list)
  set(${out} "if(${list})\n  set_tests_properties(\${${list}} PROPERTIES LABELS \"${ARGN}\")\nendif()\n" PARENT_SCOPE)
endfunction()

# marrow_private_display(TARGET): lets the test program start displays of its
# own and drive their real pointer (tests/support/PrivateDisplay.h).
function(marrow_private_display target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/PrivateDisplay.cpp)
  target_link_libraries(${target} PRIVATE PkgConfig::XTST)
endfunction()

# marrow_lto_objects(TARGET): the target's object files carry the optimiser's
# stream beside their machine code, in builds that optimise whole programs
# (MARROW_LTO).
function(marrow_lto_objects target)
  if(MARROW_LTO)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
  endif()
endfunction()

# marrow_optimise_link(TARGET): the target is optimised as a whole when it is
# linked, in builds that do so (MARROW_LTO).
function(marrow_optimise_link target)
  if(NOT MARROW_LTO)
    return()
  endif()
  marrow_lto_objects(${target})
  set_property(TARGET ${target} PROPERTY MARROW_WHOLE_PROGRAM ON)
  target_link_options(${target} PRIVATE -flto=auto)
  if(MARROW_WERROR)
    target_link_options(${target} PRIVATE -Werror)  # the optimiser's warnings come at link time
  endif()
endfunction()

# marrow_bench(NAME [AS_PLAYED] SOURCES sources... LIBS deps...): a Google
# Benchmark executable, optimised as a whole program unless AS_PLAYED (linked
# as the game is).
function(marrow_bench name)
  cmake_parse_arguments(ARG "AS_PLAYED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  marrow_link(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  if(NOT ARG_AS_PLAYED)
    marrow_optimise_link(${name})
  endif()
endfunction()

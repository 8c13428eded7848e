# Small helpers so that each module's CMakeLists stays a few lines long.

# marrow_module(NAME [PUBLIC_DEPS ...]): a static library of every .cpp in the
# module's folder; the folder itself is the public include directory.
function(marrow_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL PROPERTY MARROW_DEPS_${name} "${ARGN}")
endfunction()

# marrow_link(TARGET modules...): links the modules and, transitively, the
# modules they use. Each module archive above core is linked whole, because
# classes that are only reached through their class registrar (by name, from a
# stream) would otherwise be dropped by the linker. Core registers only
# Core::Object, which every program uses, and holds the program entry that
# asks for CreateApplication, so it is linked as usual.
function(marrow_link target)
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
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(module IN LISTS closure)
    target_link_options(${target} PRIVATE
      "LINKER:--whole-archive" "$<TARGET_FILE:${module}>" "LINKER:--no-whole-archive")
  endforeach()
endfunction()

# marrow_tests(NAME [SERIAL] deps...): one GoogleTest executable NAME_tests
# of every .cpp in the calling folder, each test registered with CTest. Tests
# run in the binary folder, beside the generated resource tree. SERIAL keeps
# other tests from running beside these (for tests that listen to a real-time
# device).
function(marrow_tests name)
  cmake_parse_arguments(ARG "SERIAL" "" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  marrow_link(${name}_tests ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(TARGET marrow_resources)
    add_dependencies(${name}_tests marrow_resources)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${MARROW_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600 RUN_SERIAL ${serial})
endfunction()

# marrow_bench(NAME sources... LIBS deps...): a Google Benchmark executable.
function(marrow_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  marrow_link(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

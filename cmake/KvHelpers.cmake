# Helpers shared by every CMakeLists of the tree.
#
# The platform is built as one object library per area (rtl, classes, graphics, ui, os, com,
# data); the shared library kvplatform is made of all of them. Unit tests of one area link
# only the object libraries of that area and the areas below it, so that they build while
# another area is half written.

# Which areas an area stands on (itself included), lowest first.
set(KV_AREA_DEPS_rtl      rtl)
set(KV_AREA_DEPS_classes  rtl classes)
set(KV_AREA_DEPS_os       rtl classes os)
set(KV_AREA_DEPS_graphics rtl classes os graphics)
set(KV_AREA_DEPS_ui       rtl classes os graphics ui)
set(KV_AREA_DEPS_com      rtl classes os com)
set(KV_AREA_DEPS_data     rtl classes os com data)
set(KV_AREAS rtl classes os graphics ui com data)

# kv_area_objects(<out-var> <area>): the object libraries an area's tests link.
function(kv_area_objects out area)
  set(libs)
  foreach(a IN LISTS KV_AREA_DEPS_${area})
    if(TARGET kv_${a})
      list(APPEND libs kv_${a})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# kv_gtest(<name> SOURCES ... LIBS ...): one GoogleTest program, each test a ctest test.
function(kv_gtest name)
  cmake_parse_arguments(KT "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KT_SOURCES)
    return()
  endif()
  add_executable(${name} ${KT_SOURCES})
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the tree and the build folder are, for tests that read fixtures or write pictures.
  target_compile_definitions(${name} PRIVATE KV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KV_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

find_package(Threads REQUIRED)
include(GoogleTest OPTIONAL)

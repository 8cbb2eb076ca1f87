# Helpers shared by every CMakeLists of the tree.
#
# The platform is built as one object library per area (KV_AREAS: each has its folder
# platform/<area> and its tests tests/<area>); the shared library kvplatform is made of all
# of them. A new area (data: the socket connection and client datasets) joins KV_AREAS
# together with its folders. Unit tests of one area link
# only the object libraries of that area and the areas below it.
#
# Nothing in the tree is optional: a folder, a file or a target that the lists below name
# and that is missing stops the configure step with an error, so that a renamed target or a
# deleted folder can never turn into a silently smaller build or test run.

# Which areas an area stands on (itself included), lowest first.
set(KV_AREA_DEPS_rtl      rtl)
set(KV_AREA_DEPS_classes  rtl classes)
set(KV_AREA_DEPS_os       rtl classes os)
set(KV_AREA_DEPS_graphics rtl classes os graphics)
set(KV_AREA_DEPS_ui       rtl classes os graphics ui)
set(KV_AREA_DEPS_com      rtl classes os com)
set(KV_AREA_DEPS_data     rtl classes os com data)
set(KV_AREAS rtl classes os graphics ui com data)

# kv_require_targets(<why> <target>...): stops the configure step when a target is missing.
function(kv_require_targets why)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "${why}: target '${t}' does not exist")
    endif()
  endforeach()
endfunction()

# kv_require_dirs(<why> <folder>...): stops the configure step when a folder is missing.
function(kv_require_dirs why)
  foreach(d IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${d})
      message(FATAL_ERROR "${why}: folder '${d}' does not exist")
    endif()
  endforeach()
endfunction()

# kv_area_objects(<out-var> <area>): the object libraries an area's tests link.
function(kv_area_objects out area)
  set(libs)
  foreach(a IN LISTS KV_AREA_DEPS_${area})
    list(APPEND libs kv_${a})
  endforeach()
  kv_require_targets("platform area ${area}" ${libs})
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# kv_gtest(<name> SOURCES ... LIBS ... [PREFIX <p>] [ENVIRONMENT <var=value>...]): one
# GoogleTest program, each test a ctest test (named <p><suite>.<test>). A program without
# sources is an error: its folder lost its tests.
function(kv_gtest name)
  cmake_parse_arguments(KT "" "PREFIX" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT KT_SOURCES)
    message(FATAL_ERROR "test program ${name} has no sources")
  endif()
  add_executable(${name} ${KT_SOURCES})
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # Where the tree and the build folder are, for tests that read fixtures or write pictures.
  target_compile_definitions(${name} PRIVATE KV_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KV_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  kv_gtest_discover(${name} PREFIX "${KT_PREFIX}" ENVIRONMENT ${KT_ENVIRONMENT})
endfunction()

# kv_gtest_discover(<program> [PREFIX <p>] [ENVIRONMENT <var=value>...]): registers the
# program's tests (again, under another prefix and environment: one program, several runs).
function(kv_gtest_discover name)
  cmake_parse_arguments(KD "" "PREFIX" "ENVIRONMENT" ${ARGN})
  set(props)
  if(KD_ENVIRONMENT)
    set(props PROPERTIES ENVIRONMENT "${KD_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${KD_PREFIX}" ${props})
endfunction()

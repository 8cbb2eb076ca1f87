# The report module, GLDP41C.Dll, in two builds: 9.0 and 7.0. The rule of the two builds:
#
# 1. Every folder of the module (KV_MODULE_DIRS) is compiled once per build, as one object
#    library kvm_<folder>_<build> of all its .cpp files (globbed: a new file needs no edit
#    here). The library of a build, out/<build>/GLDP41C.Dll, is made of them
#    (report/CMakeLists.txt).
# 2. A 7.0 variant is a file of build70/ under the same path as its counterpart, and takes
#    the place of that file in the 7.0 build: build70/framework/BaseGene.cpp replaces
#    framework/BaseGene.cpp, build70/support/TrevaloINI.h replaces support/TrevaloINI.h
#    (the 7.0 objects and tests search build70/ first for includes), build70/forms/X.dfm
#    replaces forms/X.dfm. A build70 file without a counterpart is an error.
# 3. The units the 7.0 build does not have are the one list KV_ABSENT_70 below (folder/unit,
#    without extension): the unit's .cpp and its test tests/<folder>/<unit>_test.cpp are left
#    out of the 7.0 build. Naming a unit that does not exist is an error.
# 4. Where a choice is smaller than a file (a per-build expectation in a test, one entry of
#    a table), code includes the generated header "KvBuild.h", which defines KV_BUILD (90 or
#    70). Only the module's objects and their tests can include it: the platform, the host
#    and the peers have no build, and since the compiler treats a test of an undefined macro
#    as an error (-Werror=undef), KV_BUILD can never be read where it does not exist.
set(KV_MODULE_DIRS support controls framework reportbase report)
set(KV_BUILDS 90 70)
set(KV_ABSENT_70 support/DBFieldClasses support/LibXml support/WebServiceU controls/KvtEdit reportbase/WebReport
  reportbase/KvNotify reportbase/KVDialogCF reportbase/PortalUser)
set(KV_VARIANTS_70 ${PROJECT_SOURCE_DIR}/build70)

kv_require_dirs("the module" ${KV_VARIANTS_70})
foreach(dir IN LISTS KV_MODULE_DIRS)
  kv_require_dirs("the module" ${PROJECT_SOURCE_DIR}/${dir})
endforeach()
foreach(unit IN LISTS KV_ABSENT_70)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${unit}.cpp)
    message(FATAL_ERROR "KV_ABSENT_70 names ${unit}, which has no ${unit}.cpp")
  endif()
endforeach()
# Every variant has its counterpart.
file(GLOB_RECURSE kv_variants RELATIVE ${KV_VARIANTS_70} CONFIGURE_DEPENDS ${KV_VARIANTS_70}/*)
foreach(v IN LISTS kv_variants)
  if(NOT v MATCHES "(^|/)README" AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${v})
    message(FATAL_ERROR "build70/${v} has no counterpart ${v} to take the place of")
  endif()
endforeach()

# kv_build_file(<out-var> <build> <path>): the file a build uses for a path of the tree.
function(kv_build_file out build path)
  if(build STREQUAL "70" AND EXISTS ${KV_VARIANTS_70}/${path})
    set(${out} ${KV_VARIANTS_70}/${path} PARENT_SCOPE)
  else()
    set(${out} ${PROJECT_SOURCE_DIR}/${path} PARENT_SCOPE)
  endif()
endfunction()

# kv_build_sources(<out-var> <build> <folder> <pattern>): the files of a folder of the tree
# that a build compiles (relative pattern, e.g. "*.cpp"), variants and absent units applied.
# <folder> is a module folder or tests/<module folder>.
function(kv_build_sources out build folder pattern)
  file(GLOB_RECURSE rel RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${folder}/${pattern})
  set(files)
  foreach(f IN LISTS rel)
    if(build STREQUAL "70")
      set(absent FALSE)
      foreach(unit IN LISTS KV_ABSENT_70)
        get_filename_component(unitdir ${unit} DIRECTORY)
        get_filename_component(unitname ${unit} NAME)
        if(f STREQUAL "${unit}.cpp" OR f STREQUAL "tests/${unitdir}/${unitname}_test.cpp")
          set(absent TRUE)
        endif()
      endforeach()
      if(absent)
        continue()
      endif()
    endif()
    kv_build_file(file ${build} ${f})
    list(APPEND files ${file})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kv_form_binary(<out-var> <build> <class>): the binary component stream of a form
# description of a build (forms/<class>.dfm, or its 7.0 variant), converted from the text by
# the platform's own converter (kvformbin) whenever the text changes. The text stays the
# source in forms/; the libraries embed the binary stream.
function(kv_form_binary out build cls)
  kv_build_file(text ${build} forms/${cls}.dfm)
  if(NOT EXISTS ${text})
    message(FATAL_ERROR "the form description ${text} does not exist")
  endif()
  set(binary ${PROJECT_BINARY_DIR}/kvforms/${build}/${cls}.bin)
  add_custom_command(OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/kvforms/${build}
    COMMAND kvformbin ${text} ${binary}
    DEPENDS kvformbin ${text}
    COMMENT "Converting the ${build} form description ${cls} to its binary stream"
    VERBATIM)
  set(${out} ${binary} PARENT_SCOPE)
endfunction()

# kv_build_includes(<target> <build>): the include folders of a build's objects and tests,
# the variants first, then the tree, then the build's generated configuration header.
function(kv_build_includes target build scope)
  if(build STREQUAL "70")
    target_include_directories(${target} BEFORE ${scope} ${KV_VARIANTS_70})
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}
    ${PROJECT_BINARY_DIR}/kvbuild/${build})
endfunction()

foreach(build IN LISTS KV_BUILDS)
  # The build's configuration header: KV_BUILD for the module's code and its tests.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/kvbuild/${build}/KvBuild.h CONTENT
"// Generated by cmake/Module.cmake: the configuration of the ${build} build of the module.
#pragma once
#define KV_BUILD ${build}
")
  foreach(dir IN LISTS KV_MODULE_DIRS)
    kv_build_sources(srcs ${build} ${dir} "*.cpp")
    # The library's main block belongs to the library alone (report/CMakeLists.txt): a
    # program made of the module's objects does not run the library's start-up.
    list(FILTER srcs EXCLUDE REGEX "/report/GLDP41C\\.cpp$")
    if(NOT srcs)
      message(FATAL_ERROR "module folder ${dir} has no sources for the ${build} build")
    endif()
    add_library(kvm_${dir}_${build} OBJECT ${srcs})
    kv_build_includes(kvm_${dir}_${build} ${build} PUBLIC)
    target_link_libraries(kvm_${dir}_${build} PUBLIC kvplatform)
  endforeach()
endforeach()

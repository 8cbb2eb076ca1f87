# The report module, GLDP41C.Dll, in two builds: 9.0 (KV_BUILD=90) and 7.0 (KV_BUILD=70).
# Each source folder of the module is one object library per build; the library of a build
# is made of them. In the 7.0 build the variant functions of build70/ take the place of
# their counterparts, and the units that build does not have are left out (KV_ABSENT_70).
set(KV_MODULE_DIRS support controls framework reportbase report)
set(KV_BUILDS 90 70)
# Source files (relative to the tree's top) the 7.0 build leaves out.
set(KV_ABSENT_70 "")
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/Absent70.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/Absent70.cmake)
endif()

foreach(build IN LISTS KV_BUILDS)
  set(dirs ${KV_MODULE_DIRS})
  if(build STREQUAL "70")
    list(APPEND dirs build70)
  endif()
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(build STREQUAL "70")
      foreach(absent IN LISTS KV_ABSENT_70)
        list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${absent})
      endforeach()
    endif()
    if(srcs)
      add_library(kvm_${dir}_${build} OBJECT ${srcs})
      target_include_directories(kvm_${dir}_${build} PUBLIC ${CMAKE_SOURCE_DIR})
      target_compile_definitions(kvm_${dir}_${build} PUBLIC KV_BUILD=${build})
      target_link_libraries(kvm_${dir}_${build} PUBLIC kvplatform)
    endif()
  endforeach()
endforeach()

if(EXISTS ${CMAKE_SOURCE_DIR}/report/CMakeLists.txt)
  add_subdirectory(report)
endif()

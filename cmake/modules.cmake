# ww_module(name dir deps...): a static library of every .cpp in dir (not
# below it), named ww_<name>. A folder without sources gives an interface
# library so that dependants link regardless.
function(ww_module name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(ww_${name} STATIC ${srcs})
    target_include_directories(ww_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ww_${name} PUBLIC ${ARGN})
  else()
    add_library(ww_${name} INTERFACE)
    target_include_directories(ww_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ww_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# ww_test_suite(module deps...): tests/<module>/*.cpp as one GoogleTest
# program, run by ctest in both builds (under Wine for the Windows build).
function(ww_test_suite module)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${module}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${module}_tests ${srcs})
  target_link_libraries(${module}_tests PRIVATE ${ARGN} GTest::gtest_main GTest::gtest)
  target_include_directories(${module}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${module}_tests PRIVATE
    WW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${module}_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "WW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

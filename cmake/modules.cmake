# ww_layer(dir deps...): the files of dir (not below it) may include the
# headers of their own folder of src/ and of every folder that the modules
# among deps may include. A module's folders are known only once it is made,
# so a folder can include only folders made before it: src/ has no circle.
# ww_check_layers holds every include to these rules at each build.
function(ww_layer dir)
  set(layers)
  if(dir MATCHES "^src/([^/]+)")
    set(layers ${CMAKE_MATCH_1})
  endif()
  foreach(dep ${ARGN})
    if(dep MATCHES "^ww_(.+)$")
      get_property(below GLOBAL PROPERTY WW_LAYERS_${CMAKE_MATCH_1})
      list(APPEND layers ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set(WW_LAYERS ${layers} PARENT_SCOPE)
  set_property(GLOBAL APPEND_STRING PROPERTY WW_LAYER_RULES "set(WW_ALLOWED_${dir} ${layers})\n")
endfunction()

# ww_module(name dir deps...): a static library of every .cpp in dir (not
# below it), named ww_<name>. A folder without sources gives an interface
# library so that dependants link regardless. Its files include what
# ww_layer allows.
function(ww_module name dir)
  ww_layer(${dir} ${ARGN})
  set_property(GLOBAL PROPERTY WW_LAYERS_${name} ${WW_LAYERS})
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

# ww_check_layers(): a target of every build that checks each #include of
# src/ against the rules of ww_layer (cmake/layers.cmake), again whenever a
# file of src/ changes.
function(ww_check_layers)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  get_property(rules GLOBAL PROPERTY WW_LAYER_RULES)
  set(rulesFile ${CMAKE_BINARY_DIR}/layers_rules.cmake)
  file(CONFIGURE OUTPUT ${rulesFile} CONTENT "${rules}" @ONLY)
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DRULES=${rulesFile} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
    DEPENDS ${srcs} ${rulesFile} ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
    COMMENT "Checking the includes of src/ against its layers"
    VERBATIM)
  add_custom_target(ww_layers ALL DEPENDS ${stamp})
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

# Every file of assets/ is compiled into the program. A file the program
# needs and cannot find stops the build.
set(WW_REQUIRED_ASSETS sample.json payroll.ico native_hero.bmp wh347_vector_bundle.json)
foreach(a ${WW_REQUIRED_ASSETS})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/assets/${a})
    message(FATAL_ERROR "missing asset: assets/${a}")
  endif()
endforeach()
file(GLOB WW_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(WW_ASSETS_CPP ${CMAKE_BINARY_DIR}/generated/assets.cpp)
string(REPLACE ";" "|" WW_ASSET_ARG "${WW_ASSET_FILES}")
add_custom_command(
  OUTPUT ${WW_ASSETS_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${WW_ASSETS_CPP} -DFILES=${WW_ASSET_ARG}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${WW_ASSET_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding assets"
  VERBATIM)
add_library(ww_assets STATIC ${WW_ASSETS_CPP})
target_include_directories(ww_assets PUBLIC ${CMAKE_SOURCE_DIR}/src)

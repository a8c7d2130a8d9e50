# Regenerates the artwork into OUT and compares it byte for byte with ASSETS.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} --out ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "artwork failed: ${rc}")
endif()
foreach(name payroll.ico native_hero.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${ASSETS}/${name}
                  RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "assets/${name} differs from what tools/artwork makes; "
                        "run `cmake --build <build> --target artwork_update` and commit it")
  endif()
endforeach()

# Regenerates the lower-case table into OUT and compares it byte for byte
# with the committed COMMITTED.
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} ${DATA} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "case_table failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "src/core/lower_table.h differs from what tools/case_table makes from "
                      "${DATA}; run `cmake --build <build> --target case_table_update` and commit it")
endif()

# Packs the release ZIP (run by the dist target). The same inputs give the
# same bytes: fixed file order, modes and times, no extra attributes.
#   cmake -DZIP= -DOUT= -DSTAGE= -DVERSION= -DSOURCE= -DEXE= -DCLI= -P dist.cmake
file(REMOVE ${OUT})
include(${CMAKE_CURRENT_LIST_DIR}/stage.cmake)

execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${OUT} ${stage_entries}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "dist: zip failed (${zipped})")
endif()
message(STATUS "dist: ${OUT}")

# Packs the release ZIP (run by the dist target). The same inputs give the
# same bytes: fixed file order, modes and times, no extra attributes.
#   cmake -DZIP= -DOUT= -DSTAGE= -DVERSION= -DSOURCE= -DEXE= -DCLI= -P dist.cmake
file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${OUT})
file(MAKE_DIRECTORY ${STAGE}/samples)

file(COPY ${EXE} ${CLI} DESTINATION ${STAGE}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${SOURCE}/samples/Sample_Weekly_Payroll_Import.xlsx DESTINATION ${STAGE}/samples
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Text files for Windows: CR LF line ends.
function(windows_text from to)
  file(READ ${from} text)
  string(REPLACE "@WW_VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
  file(CHMOD ${to} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
windows_text(${SOURCE}/packaging/README.txt ${STAGE}/README.txt)
windows_text(${SOURCE}/LICENSE ${STAGE}/LICENSE)

get_filename_component(exe_name ${EXE} NAME)
get_filename_component(cli_name ${CLI} NAME)
set(entries ${exe_name} ${cli_name} samples/Sample_Weekly_Payroll_Import.xlsx README.txt LICENSE)

# One fixed time for every file (the zip keeps local DOS times; TZ=UTC makes
# them the same on every machine).
execute_process(COMMAND touch -h -d "2026-01-01 00:00:00 UTC" ${entries} samples
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "dist: cannot set the file times")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${OUT} ${entries}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "dist: zip failed (${zipped})")
endif()
message(STATUS "dist: ${OUT}")

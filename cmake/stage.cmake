# The files of a release, laid out in STAGE as the user gets them (included
# by dist.cmake and installer.cmake). The same inputs give the same files:
# fixed modes and one fixed time for all, so the ZIP and the installer that
# pack them are the same bytes from the same commit.
#   needs STAGE, VERSION, SOURCE, EXE, CLI; sets stage_entries
file(REMOVE_RECURSE ${STAGE})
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
set(stage_entries ${exe_name} ${cli_name} samples/Sample_Weekly_Payroll_Import.xlsx README.txt LICENSE)

# One fixed time for every file (the zip keeps local DOS times, read with
# TZ=UTC; the installer keeps UTC times).
execute_process(COMMAND touch -h -d "2026-01-01 00:00:00 UTC" ${stage_entries} samples
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "stage: cannot set the file times")
endif()

# Makes the Windows installer with NSIS (run by the installer target) from
# the same release files as the ZIP. The same inputs give the same bytes:
# the files carry one fixed time (stage.cmake) and the script uses no date.
#   cmake -DMAKENSIS= -DOUT= -DSTAGE= -DVERSION= -DVERSION_QUAD= -DCOMPANY= -DCOPYRIGHT=
#         -DSOURCE= -DEXE= -DCLI= -P installer.cmake
file(REMOVE ${OUT})
include(${CMAKE_CURRENT_LIST_DIR}/stage.cmake)

execute_process(COMMAND ${MAKENSIS} -V2 -NOCD
                        -DVERSION=${VERSION} -DVERSION_QUAD=${VERSION_QUAD}
                        -DCOMPANY=${COMPANY} -DCOPYRIGHT=${COPYRIGHT}
                        -DSTAGE=${STAGE} -DICON=${SOURCE}/assets/payroll.ico -DOUTFILE=${OUT}
                        ${SOURCE}/packaging/wagewright.nsi
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "installer: makensis failed (${made})")
endif()
message(STATUS "installer: ${OUT}")

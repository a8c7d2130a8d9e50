# The Windows release: `cmake --build build/windows --target dist` makes
# Wagewright-<version>-win64.zip at the top of the build tree, and
# `--target installer` Wagewright-<version>-win64-setup.exe beside it.

# ww_release_target(NAME TOOL MISSING SCRIPT COMMENT -DKEY=VALUE...): NAME
# runs cmake/SCRIPT on the two programs with the definitions given; when the
# packing TOOL was not found it says MISSING and fails.
function(ww_release_target name tool missing script comment)
  if(tool)
    add_custom_target(${name}
      COMMAND ${CMAKE_COMMAND}
              ${ARGN}
              -DSOURCE=${CMAKE_SOURCE_DIR}
              -DEXE=$<TARGET_FILE:wagewright>
              -DCLI=$<TARGET_FILE:wagewright-cli>
              -P ${CMAKE_SOURCE_DIR}/cmake/${script}
      DEPENDS wagewright wagewright-cli
      COMMENT "${comment}"
      VERBATIM)
  else()
    add_custom_target(${name}
      COMMAND ${CMAKE_COMMAND} -E echo "${missing}"
      COMMAND ${CMAKE_COMMAND} -E false)
  endif()
endfunction()

find_program(WW_ZIP zip)
set(WW_DIST_ZIP ${CMAKE_BINARY_DIR}/Wagewright-${PROJECT_VERSION}-win64.zip)
ww_release_target(dist "${WW_ZIP}" "dist needs the zip program (Debian package zip)"
  dist.cmake "Packing ${WW_DIST_ZIP}"
  -DZIP=${WW_ZIP}
  -DOUT=${WW_DIST_ZIP}
  -DSTAGE=${CMAKE_BINARY_DIR}/dist-stage
  -DVERSION=${PROJECT_VERSION})

# The installer, from the same files as the ZIP.
find_program(WW_MAKENSIS makensis)
set(WW_SETUP_EXE ${CMAKE_BINARY_DIR}/Wagewright-${PROJECT_VERSION}-win64-setup.exe)
string(REPLACE "," "." version_quad "${WW_RC_VERSION}")
ww_release_target(installer "${WW_MAKENSIS}" "installer needs makensis (Debian package nsis)"
  installer.cmake "Making ${WW_SETUP_EXE}"
  -DMAKENSIS=${WW_MAKENSIS}
  -DOUT=${WW_SETUP_EXE}
  -DSTAGE=${CMAKE_BINARY_DIR}/installer-stage
  -DVERSION=${PROJECT_VERSION}
  -DVERSION_QUAD=${version_quad}
  -DCOMPANY=${WW_COMPANY}
  -DCOPYRIGHT=${WW_COPYRIGHT})

# The Windows release: `cmake --build build/windows --target dist` makes
# Wagewright-<version>-win64.zip at the top of the build tree, and
# `--target installer` Wagewright-<version>-win64-setup.exe beside it.
find_program(WW_ZIP zip)
set(WW_DIST_ZIP ${CMAKE_BINARY_DIR}/Wagewright-${PROJECT_VERSION}-win64.zip)
if(WW_ZIP)
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND}
            -DZIP=${WW_ZIP}
            -DOUT=${WW_DIST_ZIP}
            -DSTAGE=${CMAKE_BINARY_DIR}/dist-stage
            -DVERSION=${PROJECT_VERSION}
            -DSOURCE=${CMAKE_SOURCE_DIR}
            -DEXE=$<TARGET_FILE:wagewright>
            -DCLI=$<TARGET_FILE:wagewright-cli>
            -P ${CMAKE_SOURCE_DIR}/cmake/dist.cmake
    DEPENDS wagewright wagewright-cli
    COMMENT "Packing ${WW_DIST_ZIP}"
    VERBATIM)
else()
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E echo "dist needs the zip program (Debian package zip)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()

# The installer, from the same files as the ZIP.
find_program(WW_MAKENSIS makensis)
set(WW_SETUP_EXE ${CMAKE_BINARY_DIR}/Wagewright-${PROJECT_VERSION}-win64-setup.exe)
if(WW_MAKENSIS)
  string(REPLACE "," "." version_quad "${WW_RC_VERSION}")
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND}
            -DMAKENSIS=${WW_MAKENSIS}
            -DOUT=${WW_SETUP_EXE}
            -DSTAGE=${CMAKE_BINARY_DIR}/installer-stage
            -DVERSION=${PROJECT_VERSION}
            -DVERSION_QUAD=${version_quad}
            -DCOMPANY=${WW_COMPANY}
            -DCOPYRIGHT=${WW_COPYRIGHT}
            -DSOURCE=${CMAKE_SOURCE_DIR}
            -DEXE=$<TARGET_FILE:wagewright>
            -DCLI=$<TARGET_FILE:wagewright-cli>
            -P ${CMAKE_SOURCE_DIR}/cmake/installer.cmake
    DEPENDS wagewright wagewright-cli
    COMMENT "Making ${WW_SETUP_EXE}"
    VERBATIM)
else()
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E echo "installer needs makensis (Debian package nsis)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()

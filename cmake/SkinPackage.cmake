# The skin package: the layouts of skin/ and every picture they name, packed
# by the build machine's pack-skin with the branding tool's own reading and
# zip writer, so the client carries the package brand would make of skin/.
# It is rebuilt when a picture, a layout or the packer changes. Both builds
# make it: the client carries it among its resources, and the native tests
# read and mutate the very bytes the client would carry.
if(WIN32)
    # The Windows build's host tools come from its host_tools project.
    set(SKIN_PACKER ${HOST_PACK_SKIN})
    set(SKIN_PACKER_TARGET host_tools)
else()
    set(SKIN_PACKER $<TARGET_FILE:pack-skin>)
    set(SKIN_PACKER_TARGET pack-skin)
endif()
set(SKIN_PACKAGE ${CMAKE_BINARY_DIR}/skin/skin.zip)
# Which files the package takes the layouts say; any picture or document of
# the folder may be one.
file(GLOB SKIN_PACKAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/*.xml ${CMAKE_SOURCE_DIR}/skin/*.png)
add_custom_command(OUTPUT ${SKIN_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/skin
    COMMAND ${SKIN_PACKER} ${CMAKE_SOURCE_DIR}/skin ${SKIN_PACKAGE}
    DEPENDS ${SKIN_PACKER_TARGET} ${SKIN_PACKER} ${SKIN_PACKAGE_SOURCES}
    COMMENT "Packing the skin"
    VERBATIM)
add_custom_target(skin_package DEPENDS ${SKIN_PACKAGE})

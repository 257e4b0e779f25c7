# The skin package: a plain zip of flat names, deflated, rebuilt when any of
# its pictures or layouts changes. The fixed time stamp keeps it reproducible.
# Both builds make it: the client carries it among its resources, and the
# native tests read and mutate the very bytes the client would carry.
set(SKIN_PACKAGE_ENTRIES
    close_h.png close_n.png close_p.png closebtn.png kefubtn.png login.xml loginBg.png
    loginWebWnd.xml maxbtn.png minibtn.png minimize_h.png minimize_n.png minimize_p.png
    PlayGameBg.png playGameWindow.xml refreshbtn.png)
set(SKIN_PACKAGE ${CMAKE_BINARY_DIR}/skin/skin.zip)
list(TRANSFORM SKIN_PACKAGE_ENTRIES PREPEND ${CMAKE_SOURCE_DIR}/skin/ OUTPUT_VARIABLE SKIN_PACKAGE_FILES)
add_custom_command(OUTPUT ${SKIN_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/skin
    COMMAND ${CMAKE_COMMAND} -E rm -f ${SKIN_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${SKIN_PACKAGE} --format=zip "--mtime=2026-01-01 00:00:00"
            ${SKIN_PACKAGE_ENTRIES}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/skin
    DEPENDS ${SKIN_PACKAGE_FILES}
    COMMENT "Packing the skin"
    VERBATIM)
add_custom_target(skin_package DEPENDS ${SKIN_PACKAGE})

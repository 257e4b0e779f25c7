# Every build warns of the usual faults; the presets CI uses turn warnings
# into errors (CORVANTH_WARNINGS_AS_ERRORS), so none can creep back in.
option(CORVANTH_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)
add_compile_options(-Wall -Wextra)
if(CORVANTH_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# Settings for every target of the Windows build, made before any target
# exists so that the tools get them as well as the client.
if(WIN32)
    add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    # Everything the executables need beyond the system DLLs is linked in.
    add_link_options(-static -static-libgcc -static-libstdc++)
    # Only what is reached ends up in an executable.
    if(MINGW)
        add_compile_options(-ffunction-sections -fdata-sections)
        add_link_options(-Wl,--gc-sections)
    endif()
endif()

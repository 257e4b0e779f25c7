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

# Fails unless every DLL the given executables import is one that every
# Windows system has: the client and the tools must run from a bare copy.
# DEFERRED names system DLLs that must not be imported either: the client
# binds their functions at first use, so that loading them stays off the way
# to its first window.
#   cmake -DOBJDUMP=... -DEXECUTABLES="a.exe;b.exe" [-DDEFERRED="x.dll;y.dll"] -P CheckSystemImports.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls
    kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll gdiplus.dll comctl32.dll
    msvcrt.dll msimg32.dll advapi32.dll ws2_32.dll shlwapi.dll)
foreach(executable IN LISTS EXECUTABLES)
    execute_process(COMMAND ${OBJDUMP} -p ${executable} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot read ${executable}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    if(NOT imports)
        message(FATAL_ERROR "${executable} imports nothing: not a PE file?")
    endif()
    foreach(import IN LISTS imports)
        string(REPLACE "DLL Name: " "" dll "${import}")
        string(TOLOWER "${dll}" dll)
        if(NOT dll IN_LIST system_dlls)
            message(FATAL_ERROR "${executable} needs ${dll}, which is not a system DLL")
        endif()
        if(dll IN_LIST DEFERRED)
            message(FATAL_ERROR "${executable} imports ${dll}, which it is to load only when first needed")
        endif()
    endforeach()
    message(STATUS "${executable}: only system DLLs")
endforeach()

# The client and its Windows-only parts.
enable_language(RC)

add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
# Everything the executables need beyond the system DLLs is linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(client_core STATIC
    app/ClientConfig.cpp
    ui/PaintManagerResources.cpp
)
target_link_libraries(client_core PUBLIC byte_readers ole32 oleaut32 uuid comctl32 gdi32 user32 shell32 msimg32)

set(CORVANTH_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/skin/resources.rc)

add_executable(Corvanth WIN32
    app/Main.cpp
    ${CORVANTH_RESOURCE_SCRIPT}
)
target_link_libraries(Corvanth PRIVATE client_core)
target_link_options(Corvanth PRIVATE -municode -s)
# windres finds the files a resource script names through the include path.
set_property(SOURCE ${CORVANTH_RESOURCE_SCRIPT} APPEND PROPERTY INCLUDE_DIRECTORIES
    ${CMAKE_SOURCE_DIR}/skin ${CMAKE_BINARY_DIR}/skin)
set_property(SOURCE ${CORVANTH_RESOURCE_SCRIPT} APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_SOURCE_DIR}/skin/config.xml)

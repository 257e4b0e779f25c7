# The client and its Windows-only parts.
enable_language(RC)

# The toolkit: every source of ui/ that is not a byte-level reader.
file(GLOB UI_TOOLKIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/*.cpp)
list(REMOVE_ITEM UI_TOOLKIT_SOURCES ${PORTABLE_CODE_SOURCES})
add_library(ui_toolkit STATIC ${UI_TOOLKIT_SOURCES})
target_link_libraries(ui_toolkit PUBLIC portable_code
    ole32 oleaut32 uuid gdi32 user32)

# The program's own windows and start-up pieces, apart from the entry point.
file(GLOB CLIENT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/login/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(REMOVE_ITEM CLIENT_SOURCES ${PORTABLE_CODE_SOURCES} ${CMAKE_SOURCE_DIR}/app/Main.cpp
    ${CMAKE_SOURCE_DIR}/app/RuntimeFailure.cpp)
add_library(client_core STATIC ${CLIENT_SOURCES})
target_link_libraries(client_core PUBLIC ui_toolkit)

# Here the branding tool also runs the toolkit's layout builder on the
# documents it packs; the build machine's tool does without it.
target_sources(tool_support PRIVATE ${CMAKE_SOURCE_DIR}/tools/LayoutBuildCheck.cpp)
target_link_libraries(tool_support PUBLIC ui_toolkit)

# The build machine's own tools, built natively from this same tree: the
# skin packer packs the skin package, and the trailer stamper stamps the
# client with the demo pages' addresses (scripts/run.sh serves them on this
# loopback port).
include(ExternalProject)
set(HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(HOST_STAMP_TRAILER ${HOST_TOOLS_DIR}/stamp-trailer)
set(HOST_BRAND ${HOST_TOOLS_DIR}/brand)
set(HOST_PACK_SKIN ${HOST_TOOLS_DIR}/pack-skin)
# The tests' icon writer (cmake/TestFixtureTools.cmake), for the tool tests.
set(HOST_MAKE_ICON ${HOST_TOOLS_DIR}/make-icon)
ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${HOST_TOOLS_DIR}
    CMAKE_ARGS -DCORVANTH_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
        -DCORVANTH_WARNINGS_AS_ERRORS=${CORVANTH_WARNINGS_AS_ERRORS}
    # The whole tools-only project: a named target that a newer checkout adds
    # would not yet be in the Makefile that make reads before regenerating it.
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${HOST_TOOLS_DIR}
    BUILD_BYPRODUCTS ${HOST_STAMP_TRAILER} ${HOST_BRAND} ${HOST_PACK_SKIN} ${HOST_MAKE_ICON}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

include(SkinPackage)

# The resources are compiled once and linked into the client and into the
# test executables that need the real resource table.
add_library(client_resources OBJECT ${CMAKE_SOURCE_DIR}/skin/resources.rc)
add_dependencies(client_resources skin_package)
# windres finds the files a resource script names through the include path.
target_include_directories(client_resources PRIVATE ${CMAKE_SOURCE_DIR}/skin ${CMAKE_BINARY_DIR}/skin)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/skin/resources.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_SOURCE_DIR}/skin/resource.h ${CMAKE_SOURCE_DIR}/skin/config.xml ${CMAKE_SOURCE_DIR}/skin/app.ico
    ${CMAKE_SOURCE_DIR}/skin/app.manifest ${SKIN_PACKAGE})
set(CORVANTH_RESOURCES $<TARGET_OBJECTS:client_resources>)

corvanth_client_code(ui_toolkit)
corvanth_client_code(client_core)

# The run time's failure hooks belong to the client alone: the tests keep
# the run time's own, exceptions and all.
add_executable(Corvanth WIN32 app/Main.cpp app/RuntimeFailure.cpp ${CORVANTH_RESOURCES})
corvanth_client_code(Corvanth)
target_link_libraries(Corvanth PRIVATE client_core)
target_link_options(Corvanth PRIVATE -municode -s)

set(CORVANTH_DEMO_PORT 18631 CACHE STRING "Loopback port of the demo login and service pages")
set(CORVANTH_LOGIN_ADDRESS "http://127.0.0.1:${CORVANTH_DEMO_PORT}/client/login" CACHE STRING "")
set(CORVANTH_SERVICE_ADDRESS "http://127.0.0.1:${CORVANTH_DEMO_PORT}/ServiceCenter" CACHE STRING "")
add_dependencies(Corvanth host_tools)
add_custom_command(TARGET Corvanth POST_BUILD
    COMMAND ${HOST_STAMP_TRAILER} write $<TARGET_FILE:Corvanth> ${CORVANTH_LOGIN_ADDRESS} ${CORVANTH_SERVICE_ADDRESS}
    COMMENT "Stamping the address trailer"
    VERBATIM)

# The start-up benchmark's programs (scripts/bench.sh).
add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)

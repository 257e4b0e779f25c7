# Third-party pieces come from the system (Debian's packages here); a native
# Windows build points the cache variables at its own copies.

if(WIN32)
    # Without this, find_package picks zlib's DLL import library.
    set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

# stb_image lives in its own folder; never add /usr/include itself to a
# cross build, it would pull in the host's C library headers.
find_path(STB_INCLUDE_DIR stb_image.h
    PATHS /usr/include/stb
    PATH_SUFFIXES stb
    NO_CMAKE_FIND_ROOT_PATH)
if(NOT STB_INCLUDE_DIR)
    message(FATAL_ERROR "stb_image.h not found: install libstb-dev or set STB_INCLUDE_DIR")
endif()
add_library(stb_image INTERFACE)
target_include_directories(stb_image SYSTEM INTERFACE ${STB_INCLUDE_DIR})

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built for the target")

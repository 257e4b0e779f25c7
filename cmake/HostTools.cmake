# The operator's tools, built for whichever machine this build targets.
add_library(tool_support STATIC
    ${CMAKE_SOURCE_DIR}/tools/ExclusiveFile.cpp
    ${CMAKE_SOURCE_DIR}/tools/FileAccess.cpp
    ${CMAKE_SOURCE_DIR}/tools/TrailerStamp.cpp
    ${CMAKE_SOURCE_DIR}/tools/ZipWriter.cpp
    ${CMAKE_SOURCE_DIR}/tools/BrandFolder.cpp
    ${CMAKE_SOURCE_DIR}/tools/ConfigDocument.cpp
    ${CMAKE_SOURCE_DIR}/tools/LayoutCheck.cpp)
target_link_libraries(tool_support PUBLIC portable_code)

add_executable(stamp-trailer ${CMAKE_SOURCE_DIR}/tools/StampTrailerMain.cpp)
target_link_libraries(stamp-trailer PRIVATE tool_support)

add_executable(brand ${CMAKE_SOURCE_DIR}/tools/BrandMain.cpp)
target_link_libraries(brand PRIVATE tool_support)

# The build machine's skin packer, by the branding tool's own reading and zip
# writer: the builds pack the client's package with it (cmake/SkinPackage.cmake).
if(NOT WIN32)
    add_executable(pack-skin ${CMAKE_SOURCE_DIR}/tools/PackSkinMain.cpp)
    target_link_libraries(pack-skin PRIVATE tool_support)
endif()

# The Windows tools take their arguments wide (wmain).
if(MINGW)
    target_link_options(stamp-trailer PRIVATE -municode)
    target_link_options(brand PRIVATE -municode)
endif()

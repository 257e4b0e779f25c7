# The Windows-free code: pure functions over bytes and strings, with no
# Windows header, built alike for the target and natively under the
# sanitizers and the fuzzer. The client, the tools and the tests share it.
set(PORTABLE_CODE_SOURCES
    # The toolkit's string and its readers: XML, zip, PNG, attribute values,
    # layout arithmetic and layout documents.
    ${CMAKE_SOURCE_DIR}/ui/DuiString.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/Markup.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/ZipArchive.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/PngReader.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/AttributeValues.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/LayoutArithmetic.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/LayoutDocumentReader.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/LongPath.cpp
    # The program's own texts: the trailer's, web addresses, page origins,
    # and the rules the tools hold an address pair to before stamping it.
    ${CMAKE_SOURCE_DIR}/app/TrailerText.cpp
    ${CMAKE_SOURCE_DIR}/app/WebAddress.cpp
    ${CMAKE_SOURCE_DIR}/login/PageOrigin.cpp
    ${CMAKE_SOURCE_DIR}/tools/AddressRules.cpp
    # The executable's layout, read and written: PE headers and the resource
    # section.
    ${CMAKE_SOURCE_DIR}/tools/PeImage.cpp
    ${CMAKE_SOURCE_DIR}/tools/ResourceSection.cpp
    # The operator's icon file and version file, and the resources they become.
    ${CMAKE_SOURCE_DIR}/tools/IconFile.cpp
    ${CMAKE_SOURCE_DIR}/tools/VersionResource.cpp
    # UTF-8 as the tools read and print it, and the names a brand folder's
    # files may have.
    ${CMAKE_SOURCE_DIR}/tools/Utf8Text.cpp
    ${CMAKE_SOURCE_DIR}/tools/FileNameRule.cpp
)
add_library(portable_code STATIC ${PORTABLE_CODE_SOURCES})
target_link_libraries(portable_code PUBLIC ZLIB::ZLIB stb_image)
if(MINGW)
    include(ClientCodeFlags)
    corvanth_client_code(portable_code)
    # The client is built for size (the preset's -Os); every pixel of every
    # picture passes through these two, so they stay built for speed.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp ${CMAKE_SOURCE_DIR}/ui/readers/PngReader.cpp
        PROPERTIES COMPILE_OPTIONS -O2)
endif()
if(CORVANTH_SANITIZE)
    set(CORVANTH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(portable_code PUBLIC ${CORVANTH_SANITIZER_FLAGS})
    target_link_options(portable_code PUBLIC ${CORVANTH_SANITIZER_FLAGS})
endif()
if(CORVANTH_FUZZ)
    # Coverage counters that steer the fuzzer; its runtime is linked only
    # into the fuzz targets, which bring their own entry point.
    target_compile_options(portable_code PUBLIC -fsanitize=fuzzer-no-link)
endif()
if(CORVANTH_SANITIZE)
    # The decoder copies zero bytes from a null pointer for a legal PNG whose
    # first image-data chunk is empty; harmless, but UBSan would stop on it.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
endif()

# The byte-level readers (ui/readers/ and a few of app/, login/, tools/):
# pure functions over bytes and strings, with no Windows header, built alike for the target and natively under sanitizers.
set(BYTE_READER_SOURCES
    ${CMAKE_SOURCE_DIR}/ui/readers/DuiString.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/Markup.cpp
    ${CMAKE_SOURCE_DIR}/app/ConfigValue.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/ZipArchive.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/PictureConvert.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/LayoutDocumentReader.cpp
    ${CMAKE_SOURCE_DIR}/app/TrailerText.cpp
    ${CMAKE_SOURCE_DIR}/tools/PeImage.cpp
    ${CMAKE_SOURCE_DIR}/tools/ResourceSection.cpp
    ${CMAKE_SOURCE_DIR}/tools/IconFile.cpp
    ${CMAKE_SOURCE_DIR}/tools/VersionResource.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/AttributeValues.cpp
    ${CMAKE_SOURCE_DIR}/ui/readers/LayoutArithmetic.cpp
    ${CMAKE_SOURCE_DIR}/login/PageOrigin.cpp
)
add_library(byte_readers STATIC ${BYTE_READER_SOURCES})
target_link_libraries(byte_readers PUBLIC ZLIB::ZLIB stb_image)
if(MINGW)
    include(ClientCodeFlags)
    corvanth_client_code(byte_readers)
    # The client is built for size (the preset's -Os); every pixel of every
    # picture passes through these two, so they stay built for speed.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp ${CMAKE_SOURCE_DIR}/ui/readers/PictureConvert.cpp
        PROPERTIES COMPILE_OPTIONS -O2)
endif()
if(CORVANTH_SANITIZE)
    set(CORVANTH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(byte_readers PUBLIC ${CORVANTH_SANITIZER_FLAGS})
    target_link_options(byte_readers PUBLIC ${CORVANTH_SANITIZER_FLAGS})
endif()
if(CORVANTH_FUZZ)
    # Coverage counters that steer the fuzzer; its runtime is linked only
    # into the fuzz targets, which bring their own entry point.
    target_compile_options(byte_readers PUBLIC -fsanitize=fuzzer-no-link)
endif()
if(CORVANTH_SANITIZE)
    # The decoder copies zero bytes from a null pointer for a legal PNG whose
    # first image-data chunk is empty; harmless, but UBSan would stop on it.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/ui/readers/StbImageImpl.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
endif()

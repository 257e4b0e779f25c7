# The byte-level readers: pure functions over bytes and strings, with no
# Windows header, built alike for the target and natively under sanitizers.
add_library(byte_readers STATIC
    ui/DuiString.cpp
    ui/Markup.cpp
    app/ConfigValue.cpp
)
target_include_directories(byte_readers PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/ui)
target_link_libraries(byte_readers PUBLIC ZLIB::ZLIB stb_image)
if(CORVANTH_SANITIZE)
    set(CORVANTH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(byte_readers PUBLIC ${CORVANTH_SANITIZER_FLAGS})
    target_link_options(byte_readers PUBLIC ${CORVANTH_SANITIZER_FLAGS})
endif()

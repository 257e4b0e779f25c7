# The operator's tools, built for whichever machine this build targets.
add_executable(stamp-trailer ${CMAKE_SOURCE_DIR}/tools/StampTrailer.cpp)
target_link_libraries(stamp-trailer PRIVATE byte_readers)

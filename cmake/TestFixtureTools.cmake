# The tests' own fixture writers that the shell scripts run, built for the
# build machine: the native build's tool tests and the Windows build's
# (through its host tools) call the same program.
add_executable(make-icon ${CMAKE_SOURCE_DIR}/tests/tools/MakeIconMain.cpp)
target_link_libraries(make-icon PRIVATE ZLIB::ZLIB)

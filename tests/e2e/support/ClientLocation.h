// Where the client under test lies: the build puts this test program into
// <build>\tests and the client into <build>.
#pragma once

#include <string>

namespace e2e {

std::wstring BuiltClientPath();

}  // namespace e2e

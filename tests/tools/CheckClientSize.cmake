# Fails when the client's own code, without its skin package, passes its size
# budget, or when the C++ run time's exception machinery (unwinder, verbose
# terminate handler, demangler, thread layer) is linked into it again: the
# client is built without exceptions, and one stray use of a throwing library
# piece brings about 150 KiB back while staying under the budget.
#   cmake -DCLIENT=... -DPACKAGE=... -DBUDGET_KIB=256 -P CheckClientSize.cmake
cmake_minimum_required(VERSION 3.25)
file(SIZE ${CLIENT} client_size)
file(SIZE ${PACKAGE} package_size)
math(EXPR code_size "${client_size} - ${package_size}")
math(EXPR budget "${BUDGET_KIB} * 1024")
if(code_size GREATER budget)
    message(FATAL_ERROR "${CLIENT}: ${code_size} bytes without the skin package, over ${budget}")
endif()
# The verbose terminate handler's message is in the library object that
# brings the rest along.
file(STRINGS ${CLIENT} terminate_message REGEX "terminate called after throwing")
if(terminate_message)
    message(FATAL_ERROR "${CLIENT} carries the exception run time: something throws")
endif()
message(STATUS "${CLIENT}: ${code_size} bytes without the skin package, no exception run time")

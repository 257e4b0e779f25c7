# How the code that goes into the client is compiled by mingw-w64. The
# program has one thread and raises no exceptions (failures are results,
# never throws), so it needs neither exception tables nor guarded statics;
# the tests that link this code keep both for their own.
function(corvanth_client_code target)
    if(MINGW)
        target_compile_options(${target} PRIVATE
            $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-threadsafe-statics>
            -fno-asynchronous-unwind-tables)
    endif()
endfunction()

# How the code that goes into the client is compiled by mingw-w64. The
# program's statics are all made on its window thread (the pool thread that
# decodes a window's first background works on its arguments alone), and it
# raises no exceptions (failures are results, never throws), so it needs
# neither exception tables nor guarded statics; the tests that link this
# code keep both for their own.
function(corvanth_client_code target)
    if(MINGW)
        target_compile_options(${target} PRIVATE
            $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-threadsafe-statics>
            -fno-asynchronous-unwind-tables)
    endif()
endfunction()

# Repacks a zip archive's entries with CMake's own zip writer (libarchive:
# deflate, data descriptors, extra fields), so the zip reader is also tested
# on archives of a writer other than ours.
#   cmake -DARCHIVE=... -DOUTPUT=... -DWORK=... -P RepackWithCMake.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
    message(FATAL_ERROR "${ARCHIVE}: cannot be extracted")
endif()
file(GLOB names RELATIVE ${WORK} ${WORK}/*)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip "--mtime=2026-01-01 00:00:00" ${names}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
    message(FATAL_ERROR "${OUTPUT}: cannot be packed")
endif()

# Run after a released module is linked (cmake -P): moves the module's symbols
# into a separate file named by the module's build ID, the layout debuggers
# and crash tools search (DEBUG_DIR/.build-id/xx/yyyy.debug), strips the
# module, and links it to that file by name and checksum. The previous debug
# file of the same module is removed, so the folder keeps one per module.
#   cmake -DMODULE=<file> -DNAME=<module's name> -DDEBUG_DIR=<folder> -DOBJCOPY=<objcopy> -DREADELF=<readelf>
#         -P split-debug-info.cmake

foreach(_input MODULE NAME DEBUG_DIR OBJCOPY READELF)
    if(NOT ${_input})
        message(FATAL_ERROR "split-debug-info.cmake needs -D${_input}=")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE _status ERROR_VARIABLE _error)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${_error}")
    endif()
endfunction()

execute_process(COMMAND "${READELF}" --notes "${MODULE}" OUTPUT_VARIABLE _notes RESULT_VARIABLE _status)
if(NOT _status EQUAL 0 OR NOT _notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${MODULE} has no build ID")
endif()
set(_build_id "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
set(_debug_file "${DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")

# Which build ID each module had last, so that its debug file can go when the
# module is linked again.
set(_record "${DEBUG_DIR}/${NAME}.build-id")
if(EXISTS "${_record}")
    file(READ "${_record}" _previous)
    if(NOT _previous STREQUAL _build_id AND _previous MATCHES "^([0-9a-f][0-9a-f])([0-9a-f]+)$")
        set(_previous_folder "${DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}")
        file(REMOVE "${_previous_folder}/${CMAKE_MATCH_2}.debug")
        file(GLOB _left "${_previous_folder}/*")
        if(NOT _left)
            file(REMOVE_RECURSE "${_previous_folder}")
        endif()
    endif()
endif()

get_filename_component(_debug_folder "${_debug_file}" DIRECTORY)
file(MAKE_DIRECTORY "${_debug_folder}")
run("${OBJCOPY}" --only-keep-debug "${MODULE}" "${_debug_file}")
run("${OBJCOPY}" --strip-unneeded --remove-section=.comment "${MODULE}")
run("${OBJCOPY}" "--add-gnu-debuglink=${_debug_file}" "${MODULE}")
file(WRITE "${_record}" "${_build_id}")

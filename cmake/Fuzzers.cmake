# The libFuzzer targets (LUMAIRE_BUILD_FUZZERS, see cmake/Sanitizers.cmake),
# for everything that reads bytes from outside the program. fuzz/run-fuzzers.sh
# configures, builds and runs them in a build folder of their own.

if(NOT LUMAIRE_BUILD_FUZZERS OR NOT LUMAIRE_BUILD_PLUGIN)
    return()
endif()

add_subdirectory(fuzz)

# Sanitizer builds. Each belongs in a build folder of its own, since it
# instruments every target, the framework included.
#
#   LUMAIRE_BUILD_FUZZERS  the libFuzzer targets in fuzz/, with AddressSanitizer
#                          and UndefinedBehaviorSanitizer (needs clang)
#   LUMAIRE_TSAN           everything under ThreadSanitizer, for the tests

option(LUMAIRE_BUILD_FUZZERS "Build the libFuzzer targets (clang, ASan and UBSan)" OFF)
option(LUMAIRE_TSAN "Build everything with ThreadSanitizer" OFF)

if(LUMAIRE_BUILD_FUZZERS AND LUMAIRE_TSAN)
    message(FATAL_ERROR "LUMAIRE_BUILD_FUZZERS and LUMAIRE_TSAN need build folders of their own")
endif()

if(LUMAIRE_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
    endif()
    # Every undefined behaviour stops the run, so that the fuzzer reports it.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

if(LUMAIRE_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
endif()

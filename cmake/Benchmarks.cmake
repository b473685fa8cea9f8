# lumaire-benchmark drives the real processor, so it needs the plug-in's
# shared code. Built on request (target `benchmarks`), never run by CTest.

if(NOT LUMAIRE_BUILD_BENCHMARKS OR NOT LUMAIRE_BUILD_PLUGIN)
    return()
endif()

add_subdirectory(benchmarks)

# The test suites (BUILD_TESTING): the engine's always, the plug-in's, the
# formats' and the package's when the plug-in is built. CTest runs them all.

if(NOT BUILD_TESTING)
    return()
endif()

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
add_subdirectory(tests)

# Locates JUCE (by default the tree that scripts/setup.sh unpacks) and adds it
# to the build, using the system's zlib, libpng and libjpeg because Debian's
# JUCE source tarball does not carry the bundled copies.

# scripts/setup.sh's cache, where it also keeps the VST 3 validator; the same
# search order as the script.
if(NOT "$ENV{LUMAIRE_CACHE_DIR}" STREQUAL "")
    set(LUMAIRE_CACHE_DIR "$ENV{LUMAIRE_CACHE_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(LUMAIRE_CACHE_DIR "$ENV{XDG_CACHE_HOME}/lumaire-verb")
else()
    set(LUMAIRE_CACHE_DIR "$ENV{HOME}/.cache/lumaire-verb")
endif()
if(NOT "$ENV{LUMAIRE_JUCE_DIR}" STREQUAL "")
    set(LUMAIRE_DEFAULT_JUCE_DIR "$ENV{LUMAIRE_JUCE_DIR}")
else()
    set(LUMAIRE_DEFAULT_JUCE_DIR "${LUMAIRE_CACHE_DIR}/JUCE-8.0.6")
endif()
set(LUMAIRE_JUCE_DIR "${LUMAIRE_DEFAULT_JUCE_DIR}" CACHE PATH "Path to a JUCE 8 source tree")

if(NOT EXISTS "${LUMAIRE_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No JUCE tree at ${LUMAIRE_JUCE_DIR}: run scripts/setup.sh or set LUMAIRE_JUCE_DIR")
endif()

set(LUMAIRE_SYSTEM_CODEC_DEFINES
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

# juceaide is configured by a nested CMake run that sees only the environment.
set(_juceaide_cxxflags "")
foreach(_def IN LISTS LUMAIRE_SYSTEM_CODEC_DEFINES)
    string(APPEND _juceaide_cxxflags " -D${_def}")
endforeach()
set(ENV{CXXFLAGS} "$ENV{CXXFLAGS}${_juceaide_cxxflags}")
# The libraries come before the objects on its link line, so they must not
# be dropped as unneeded.
set(ENV{LDFLAGS} "$ENV{LDFLAGS} -Wl,--no-as-needed -lz -lpng -ljpeg")
# With its own build folder as ccache's base, the helper's compile commands do
# not depend on where that folder is, so a second build of the project (the
# tests' debug module) takes it from the cache instead of compiling it again.
# Its debug information then names the folder it was first built in.
if("$ENV{CCACHE_BASEDIR}" STREQUAL "")
    set(ENV{CCACHE_BASEDIR} "${CMAKE_BINARY_DIR}")
    set(ENV{CCACHE_NOHASHDIR} "1")
endif()

add_subdirectory("${LUMAIRE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE")

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# scripts/setup.sh applies the project's fixes to the framework
# (patches/juce); a tree without them builds modules with the faults they fix.
find_program(LUMAIRE_PATCH_PROGRAM patch)
file(GLOB _lumaire_juce_patches "${PROJECT_SOURCE_DIR}/patches/juce/*.patch")
foreach(_patch IN LISTS _lumaire_juce_patches)
    if(NOT LUMAIRE_PATCH_PROGRAM)
        message(FATAL_ERROR "The build checks patches/juce with patch(1): run scripts/setup.sh")
    endif()
    execute_process(
        COMMAND ${LUMAIRE_PATCH_PROGRAM} -d "${LUMAIRE_JUCE_DIR}" -p1 -R -f -s --dry-run -i "${_patch}"
        RESULT_VARIABLE _lumaire_patch_missing OUTPUT_QUIET ERROR_QUIET)
    if(_lumaire_patch_missing)
        get_filename_component(_patch_name "${_patch}" NAME)
        message(FATAL_ERROR "${LUMAIRE_JUCE_DIR} lacks patches/juce/${_patch_name}: run scripts/setup.sh")
    endif()
endforeach()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_lumaire_juce_patches})

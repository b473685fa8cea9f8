# The framework: locates the JUCE tree (by default the one scripts/setup.sh
# unpacks), adds it to the build and says how the project compiles its
# modules. Debian's JUCE source tarball carries no bundled zlib or libpng, so
# every use of the framework takes the system's; JPEG it is built without
# (source/framework-internals/FrameworkInternals.cmake).

# scripts/setup.sh's cache, where it also keeps the VST 3 validator; the same
# search order as the script.
if(NOT "$ENV{LUMAIRE_CACHE_DIR}" STREQUAL "")
    set(LUMAIRE_CACHE_DIR "$ENV{LUMAIRE_CACHE_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(LUMAIRE_CACHE_DIR "$ENV{XDG_CACHE_HOME}/lumaire-verb")
else()
    set(LUMAIRE_CACHE_DIR "$ENV{HOME}/.cache/lumaire-verb")
endif()
include(${PROJECT_SOURCE_DIR}/source/framework-internals/FrameworkInternals.cmake)
if(NOT "$ENV{LUMAIRE_JUCE_DIR}" STREQUAL "")
    set(LUMAIRE_DEFAULT_JUCE_DIR "$ENV{LUMAIRE_JUCE_DIR}")
else()
    set(LUMAIRE_DEFAULT_JUCE_DIR "${LUMAIRE_CACHE_DIR}/JUCE-${LUMAIRE_FRAMEWORK_VERSION_LEANED_ON}")
endif()
set(LUMAIRE_JUCE_DIR "${LUMAIRE_DEFAULT_JUCE_DIR}" CACHE PATH "Path to a JUCE 8 source tree")

if(NOT EXISTS "${LUMAIRE_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No JUCE tree at ${LUMAIRE_JUCE_DIR}: run scripts/setup.sh or set LUMAIRE_JUCE_DIR")
endif()

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

set(LUMAIRE_SYSTEM_CODEC_DEFINES
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)
set(LUMAIRE_SYSTEM_CODEC_LIBRARIES ZLIB::ZLIB PNG::PNG)

lumaire_require_framework_version("${LUMAIRE_JUCE_DIR}")
lumaire_require_framework_patches("${LUMAIRE_JUCE_DIR}")
lumaire_build_framework_helper_in_tree()
add_subdirectory("${LUMAIRE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE")
lumaire_configure_framework_helper()

# The framework's modules that the plug-in and the host-side programs use.
set(LUMAIRE_FRAMEWORK_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_basics juce_audio_formats juce_audio_processors)

# The module settings shared by the plug-in and the host-side programs.
set(LUMAIRE_FRAMEWORK_CONFIG
    ${LUMAIRE_SYSTEM_CODEC_DEFINES}
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0)

# Compiles the framework's modules once into a static library that programs
# link instead of compiling the modules themselves. Whatever shapes the
# framework's classes (module settings, module list, the build's debug flag)
# is PUBLIC, so that every user sees the declarations the library was
# compiled with.
#   lumaire_add_framework_library(<target> MODULES <juce modules...> DEFINITIONS <settings...>)
function(lumaire_add_framework_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
    add_library(${target} STATIC EXCLUDE_FROM_ALL)
    lumaire_link_framework_modules(${target} MODULES ${ARG_MODULES} DEFINITIONS ${ARG_DEFINITIONS})
    # Its users see the headers the modules bring (the VST 3 SDK's
    # interfaces among them), as they would linking the modules themselves.
    foreach(_module IN LISTS ARG_MODULES)
        target_include_directories(${target} PUBLIC $<TARGET_PROPERTY:juce::${_module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
endfunction()

# Compiles the given modules into `target` (a static library) and hands their
# settings on to its users.
function(lumaire_link_framework_modules target)
    cmake_parse_arguments(ARG "DEBUG_FRAMEWORK" "" "MODULES;DEFINITIONS" ${ARGN})
    set(_available "")
    foreach(_module IN LISTS ARG_MODULES)
        list(APPEND _available JUCE_MODULE_AVAILABLE_${_module}=1)
    endforeach()
    if(ARG_DEBUG_FRAMEWORK)
        set(_build_flag DEBUG=1 _DEBUG=1)
    else()
        set(_build_flag $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)
    endif()
    target_compile_definitions(${target} PUBLIC
        ${LUMAIRE_FRAMEWORK_CONFIG}
        ${ARG_DEFINITIONS}
        ${_available}
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        ${LUMAIRE_FRAMEWORK_VERSION_DEFINITIONS}
        ${_build_flag})
    target_include_directories(${target} PUBLIC ${LUMAIRE_JUCE_DIR}/modules)
    list(TRANSFORM ARG_MODULES PREPEND "juce::" OUTPUT_VARIABLE _module_targets)
    target_link_libraries(${target}
        PRIVATE ${_module_targets} juce::juce_recommended_warning_flags
        PUBLIC ${LUMAIRE_SYSTEM_CODEC_LIBRARIES})
    if(juce_graphics IN_LIST ARG_MODULES)
        lumaire_compile_graphics_without_jpeg(${target})
    endif()
    if(ARG_DEBUG_FRAMEWORK)
        # Quick to compile, whatever the build type; the framework's checks
        # are what it is built for.
        target_compile_options(${target} PUBLIC -O0 -UNDEBUG)
    else()
        target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags)
    endif()
endfunction()

# The host side: the framework with its VST 3 and LV2 hosting, compiled once
# for the programs that load the built modules the way a DAW does (the host
# tests, lumaire-plugin-scan, lumaire-editor-host). They share no code with
# the plug-in.
lumaire_add_framework_library(LumaireHostFramework
    MODULES ${LUMAIRE_FRAMEWORK_MODULES}
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1 JUCE_MODAL_LOOPS_PERMITTED=1)

# How a plug-in module is made: the framework's plug-in targets for the
# identity declared at the top of the root CMakeLists.txt, the shared code
# that every format, test and tool links, and the link options of a module.

set(LUMAIRE_PLUGIN_FRAMEWORK_CONFIG
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_XRANDR=1
    JUCE_MODULE_AVAILABLE_juce_audio_plugin_client=1)

# The plug-in's own code outside the engine.
set(LUMAIRE_PLUGIN_SOURCE_FOLDERS
    ${PROJECT_SOURCE_DIR}/source/processor
    ${PROJECT_SOURCE_DIR}/source/presets
    ${PROJECT_SOURCE_DIR}/source/editor
    ${PROJECT_SOURCE_DIR}/source/framework-internals)

# Declares the plug-in as `target`, its shared code (a static library of that
# name: the plug-in's code and the framework's modules) and one module target
# per framework format (`target`_VST3). The embedded resources
# (LumaireVerbBinaryData, LumaireVerbEditorFonts) must exist.
#   lumaire_add_plugin(<target> FORMATS <framework formats...> [DEBUG_FRAMEWORK])
# DEBUG_FRAMEWORK builds the whole of it, framework included, with the
# framework's debug checks on (leak detector, assertions) and no optimisation.
function(lumaire_add_plugin target)
    cmake_parse_arguments(ARG "DEBUG_FRAMEWORK" "" "FORMATS" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${LUMAIRE_PLUGIN_NAME}"
        PLUGIN_NAME "${LUMAIRE_PLUGIN_NAME}"
        DESCRIPTION "${LUMAIRE_PLUGIN_NAME}"
        COMPANY_NAME "${LUMAIRE_VENDOR}"
        BUNDLE_ID "${LUMAIRE_CLAP_ID}"
        COMPANY_WEBSITE ""
        COMPANY_EMAIL ""
        VERSION ${LUMAIRE_VERSION}
        PLUGIN_MANUFACTURER_CODE ${LUMAIRE_MANUFACTURER_CODE}
        PLUGIN_CODE ${LUMAIRE_PLUGIN_CODE}
        FORMATS ${ARG_FORMATS}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST3_CATEGORIES "${LUMAIRE_VST3_CATEGORIES}"
        VST3_AUTO_MANIFEST FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    set(_sources "")
    foreach(_folder IN LISTS LUMAIRE_PLUGIN_SOURCE_FOLDERS)
        file(GLOB _folder_sources CONFIGURE_DEPENDS ${_folder}/*.cpp)
        list(APPEND _sources ${_folder_sources})
    endforeach()
    target_sources(${target} PRIVATE ${_sources})
    target_include_directories(${target} PUBLIC ${LUMAIRE_PLUGIN_SOURCE_FOLDERS})

    set(_debug_framework "")
    if(ARG_DEBUG_FRAMEWORK)
        set(_debug_framework DEBUG_FRAMEWORK)
    endif()
    lumaire_link_framework_modules(${target} ${_debug_framework}
        MODULES ${LUMAIRE_FRAMEWORK_MODULES}
        DEFINITIONS ${LUMAIRE_PLUGIN_FRAMEWORK_CONFIG})

    # Every user gets the whole resource table: the modules export it even
    # where the plug-in's own code looks nothing up.
    target_link_libraries(${target} PUBLIC
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,LumaireVerbBinaryData>"
        LumaireVerbEditorFonts
        LumaireVerbEngine)
    target_compile_options(${target} PRIVATE -Wno-shadow)

    foreach(_format IN LISTS ARG_FORMATS)
        lumaire_configure_module(${target}_${_format} ${_debug_framework})
    endforeach()
endfunction()

# The link options of one plug-in module, whatever its format: the one place
# for what every shipped module links and exports. The version script shows
# the host only the format's entry points and the embedded resources.
#   lumaire_configure_module(<target> [DEBUG_FRAMEWORK])
set(LUMAIRE_MODULE_EXPORTS_MAP "${PROJECT_SOURCE_DIR}/packaging/module-exports.map")
# A Release build strips its modules and keeps their symbols here, by build ID.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(LUMAIRE_STRIP_MODULES ON)
else()
    set(LUMAIRE_STRIP_MODULES OFF)
endif()
set(LUMAIRE_MODULE_DEBUG_DIR "${CMAKE_BINARY_DIR}/debug")
function(lumaire_configure_module target)
    cmake_parse_arguments(ARG "DEBUG_FRAMEWORK" "" "" ${ARGN})
    target_link_options(${target} PRIVATE "-Wl,--version-script=${LUMAIRE_MODULE_EXPORTS_MAP}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${LUMAIRE_MODULE_EXPORTS_MAP}")
    # A sanitizer build's module is loaded by an instrumented program, whose
    # runtime and C++ library it must use.
    if(LUMAIRE_BUILD_FUZZERS OR LUMAIRE_TSAN)
        return()
    endif()
    # Every symbol the module needs must resolve when it is linked, not when a
    # host loads it.
    target_link_options(${target} PRIVATE "-Wl,-z,defs")
    # A module must load on whatever distribution a user copies it to, so it
    # carries its own C++ runtime instead of needing the host's libstdc++ to
    # be as new as the build machine's. Dropping the sections nothing reaches
    # also drops the runtime's parts that nothing calls, which would need
    # newer C library versions than the modules otherwise do
    # (tests/packaging/check-module-dependencies.sh).
    target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--gc-sections)
    # Released modules are stripped; their symbols stay in the build folder
    # for reading crash reports.
    if(LUMAIRE_STRIP_MODULES AND NOT ARG_DEBUG_FRAMEWORK)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND}
                "-DMODULE=$<TARGET_FILE:${target}>"
                "-DNAME=${target}"
                "-DDEBUG_DIR=${LUMAIRE_MODULE_DEBUG_DIR}"
                "-DOBJCOPY=${CMAKE_OBJCOPY}"
                "-DREADELF=${CMAKE_READELF}"
                -P ${PROJECT_SOURCE_DIR}/packaging/split-debug-info.cmake
            VERBATIM)
    endif()
endfunction()

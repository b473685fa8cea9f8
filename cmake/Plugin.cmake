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
# per framework format (`target`_VST3, `target`_LV2). The embedded resources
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
        LV2URI "${LUMAIRE_LV2_URI}"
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

    if(LV2 IN_LIST ARG_FORMATS)
        lumaire_take_over_lv2_entry(${target}_LV2)
    endif()
    foreach(_format IN LISTS ARG_FORMATS)
        lumaire_configure_module(${target}_${_format})
    endforeach()
endfunction()

# The link options of one plug-in module, whatever its format: the one place
# for what every shipped module links and exports. The version script shows
# the host only the format's entry points and the embedded resources.
set(LUMAIRE_MODULE_EXPORTS_MAP "${PROJECT_SOURCE_DIR}/packaging/module-exports.map")
function(lumaire_configure_module target)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${LUMAIRE_MODULE_EXPORTS_MAP}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${LUMAIRE_MODULE_EXPORTS_MAP}")
    # Every symbol the module needs must resolve when it is linked, not when a
    # host loads it; a sanitizer's runtime comes from the program instead.
    if(NOT LUMAIRE_BUILD_FUZZERS AND NOT LUMAIRE_TSAN)
        target_link_options(${target} PRIVATE "-Wl,-z,defs")
    endif()
endfunction()

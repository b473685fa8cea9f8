# Where the build leans on the framework's private insides. Each of these was
# written against one framework version and checked there; on any other
# version the configure stops, so that every place below (and those in
# FrameworkInternals.h beside this file) is looked at again before it is
# trusted.

set(LUMAIRE_FRAMEWORK_VERSION_LEANED_ON 8.0.6)

# Stops the configure unless the JUCE tree at `juce_dir` is the version the
# leans were written for.
function(lumaire_require_framework_version juce_dir)
    file(STRINGS "${juce_dir}/CMakeLists.txt" _project_line REGEX "^project\\(JUCE VERSION ")
    string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" _version "${_project_line}")
    if(NOT _version VERSION_EQUAL LUMAIRE_FRAMEWORK_VERSION_LEANED_ON)
        message(FATAL_ERROR
            "JUCE at ${juce_dir} is version '${_version}', but the project leans on the private insides "
            "of ${LUMAIRE_FRAMEWORK_VERSION_LEANED_ON} (source/framework-internals/): check each of them "
            "against the new version, then change LUMAIRE_FRAMEWORK_VERSION_LEANED_ON and the "
            "version check in FrameworkInternals.h")
    endif()
endfunction()

# 1. The framework's helper program (juceaide), which writes the embedded
#    resources' sources, is built as an ordinary target of this build. Left to
#    itself the framework configures and builds it in a nested CMake run that
#    sees nothing of this project but the environment, and it could not use
#    the system's codec libraries without changing the environment's compiler
#    and linker flags. JUCE_BUILD_HELPER_TOOLS is the switch that the
#    framework's own nested run sets; juce::juceaide is the name under which
#    its build functions call the helper.
macro(lumaire_build_framework_helper_in_tree)
    set(JUCE_BUILD_HELPER_TOOLS ON)
endmacro()

function(lumaire_configure_framework_helper)
    if(NOT TARGET juceaide)
        message(FATAL_ERROR "The framework defined no juceaide target: check source/framework-internals/FrameworkInternals.cmake")
    endif()
    add_executable(juce::juceaide ALIAS juceaide)
    target_compile_definitions(juceaide PRIVATE ${LUMAIRE_SYSTEM_CODEC_DEFINES})
    target_link_libraries(juceaide PRIVATE ${LUMAIRE_SYSTEM_CODEC_LIBRARIES})
    # It only runs during the build: a plain program, whatever instrumentation
    # the project's own targets get.
    set_target_properties(juceaide PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
endfunction()

# 2. The LV2 module's entry point is the project's own
#    (source/lv2/Lv2Entry.cpp), a pass-through to the framework's, which is
#    compiled under the name frameworkLv2Descriptor for that. The framework's
#    LV2 wrapper source must still define lv2_descriptor for the rename to
#    mean anything.
function(lumaire_take_over_lv2_entry lv2_target)
    get_target_property(_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(_wrapper "${_modules}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp")
    file(STRINGS "${_wrapper}" _entry REGEX "LV2_Descriptor\\* lv2_descriptor \\(")
    if(NOT _entry)
        message(FATAL_ERROR "${_wrapper} no longer defines lv2_descriptor: check source/lv2/Lv2Entry.cpp")
    endif()
    set_source_files_properties("${_wrapper}"
        TARGET_DIRECTORY ${lv2_target}
        PROPERTIES COMPILE_DEFINITIONS "lv2_descriptor=frameworkLv2Descriptor")
    target_sources(${lv2_target} PRIVATE ${PROJECT_SOURCE_DIR}/source/lv2/Lv2Entry.cpp)
endfunction()

# 3. The framework's own source carries the project's fixes (patches/juce),
#    which scripts/setup.sh applies to the unpacked tree. A tree without them
#    builds modules with the faults they fix, so the configure stops.
function(lumaire_require_framework_patches juce_dir)
    find_program(LUMAIRE_PATCH_PROGRAM patch)
    file(GLOB _patches "${PROJECT_SOURCE_DIR}/patches/juce/*.patch")
    foreach(_patch IN LISTS _patches)
        if(NOT LUMAIRE_PATCH_PROGRAM)
            message(FATAL_ERROR "The build checks patches/juce with patch(1): run scripts/setup.sh")
        endif()
        execute_process(
            COMMAND ${LUMAIRE_PATCH_PROGRAM} -d "${juce_dir}" -p1 -R -f -s --dry-run -i "${_patch}"
            RESULT_VARIABLE _missing OUTPUT_QUIET ERROR_QUIET)
        if(_missing)
            get_filename_component(_patch_name "${_patch}" NAME)
            message(FATAL_ERROR "${juce_dir} lacks patches/juce/${_patch_name}: run scripts/setup.sh")
        endif()
    endforeach()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_patches})
endfunction()

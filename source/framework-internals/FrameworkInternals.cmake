# Where the build leans on the framework's private insides. Each of these was
# written against one framework version and checked there; on any other
# version the configure stops, so that every place below (and those in
# FrameworkInternals.h beside this file) is looked at again before it is
# trusted.

# The version is written once, in framework-version.txt beside this file,
# which scripts/setup.sh reads too: it is the version the setup fetches.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/framework-version.txt" LUMAIRE_FRAMEWORK_VERSION_LEANED_ON LIMIT_COUNT 1)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_LIST_DIR}/framework-version.txt")
string(REPLACE "." ";" _lumaire_framework_version_parts "${LUMAIRE_FRAMEWORK_VERSION_LEANED_ON}")
list(GET _lumaire_framework_version_parts 0 LUMAIRE_FRAMEWORK_VERSION_MAJOR)
list(GET _lumaire_framework_version_parts 1 LUMAIRE_FRAMEWORK_VERSION_MINOR)
list(GET _lumaire_framework_version_parts 2 LUMAIRE_FRAMEWORK_VERSION_PATCH)
# What FrameworkInternals.h checks the framework's own version macros against.
set(LUMAIRE_FRAMEWORK_VERSION_DEFINITIONS
    LUMAIRE_FRAMEWORK_VERSION_MAJOR=${LUMAIRE_FRAMEWORK_VERSION_MAJOR}
    LUMAIRE_FRAMEWORK_VERSION_MINOR=${LUMAIRE_FRAMEWORK_VERSION_MINOR}
    LUMAIRE_FRAMEWORK_VERSION_PATCH=${LUMAIRE_FRAMEWORK_VERSION_PATCH})

# Stops the configure unless the JUCE tree at `juce_dir` is the version the
# leans were written for.
function(lumaire_require_framework_version juce_dir)
    file(STRINGS "${juce_dir}/CMakeLists.txt" _project_line REGEX "^project\\(JUCE VERSION ")
    string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" _version "${_project_line}")
    if(NOT _version VERSION_EQUAL LUMAIRE_FRAMEWORK_VERSION_LEANED_ON)
        message(FATAL_ERROR
            "JUCE at ${juce_dir} is version '${_version}', but the project leans on the private insides "
            "of ${LUMAIRE_FRAMEWORK_VERSION_LEANED_ON} (source/framework-internals/): check each of them "
            "against the new version, then change source/framework-internals/framework-version.txt")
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
    lumaire_compile_graphics_without_jpeg(juceaide)
    # It only runs during the build: a plain program, whatever instrumentation
    # the project's own targets get.
    set_target_properties(juceaide PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
endfunction()

# 2. The framework's own source carries the project's fixes (patches/ beside
#    this file), which scripts/setup.sh applies to the unpacked tree. A tree
#    without them builds modules with the faults they fix, so the configure
#    stops.
function(lumaire_require_framework_patches juce_dir)
    find_program(LUMAIRE_PATCH_PROGRAM patch)
    file(GLOB _patches "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/*.patch")
    foreach(_patch IN LISTS _patches)
        if(NOT LUMAIRE_PATCH_PROGRAM)
            message(FATAL_ERROR "The build checks the framework patches with patch(1): run scripts/setup.sh")
        endif()
        execute_process(
            COMMAND ${LUMAIRE_PATCH_PROGRAM} -d "${juce_dir}" -p1 -R -f -s --dry-run -i "${_patch}"
            RESULT_VARIABLE _missing OUTPUT_QUIET ERROR_QUIET)
        if(_missing)
            get_filename_component(_patch_name "${_patch}" NAME)
            message(FATAL_ERROR "${juce_dir} lacks source/framework-internals/patches/${_patch_name}: run scripts/setup.sh")
        endif()
    endforeach()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_patches})
endfunction()

# 3. No program of the project reads or writes a JPEG, yet the framework's
#    graphics module always compiles its JPEG loader, which needs libjpeg: in
#    a module, that ties the module to one distribution's libjpeg soname. So
#    every target that compiles the graphics module compiles a copy of its
#    unity source without the loader (made here, in the build folder), and
#    JPEGImageFormat.cpp beside this file stands in for the loader's class.
function(lumaire_compile_graphics_without_jpeg target)
    get_target_property(_modules juce::juce_graphics INTERFACE_JUCE_MODULE_PATH)
    set(_unity "${_modules}/juce_graphics/juce_graphics.cpp")
    set(_jpeg_loader "#include \"image_formats/juce_JPEGLoader.cpp\"\n")
    file(READ "${_unity}" _text)
    string(FIND "${_text}" "${_jpeg_loader}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "${_unity} no longer includes the JPEG loader as it did: check source/framework-internals/FrameworkInternals.cmake")
    endif()
    string(REPLACE "${_jpeg_loader}" "" _text "${_text}")

    # Written only when it changes, so that a configure alone rebuilds nothing.
    set(_without "${CMAKE_BINARY_DIR}/framework-internals/juce_graphics_without_jpeg.cpp")
    file(WRITE "${_without}.new" "${_text}")
    file(COPY_FILE "${_without}.new" "${_without}" ONLY_IF_DIFFERENT)
    file(REMOVE "${_without}.new")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_unity}")

    # The copy's own includes are relative to the module's folder.
    set_source_files_properties("${_unity}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties("${_without}" TARGET_DIRECTORY ${target}
        PROPERTIES INCLUDE_DIRECTORIES "${_modules}/juce_graphics")
    target_sources(${target} PRIVATE "${_without}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/JPEGImageFormat.cpp")
endfunction()

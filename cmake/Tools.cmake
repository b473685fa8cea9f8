# The programs beside the plug-in. The renderer comes with the plug-in: the
# main job renders the demo with it and the host tests compare against it;
# so does the click meter, whose measurement the plug-in tests use.
# The rest are development tools (LUMAIRE_BUILD_TOOLS); the engine-only ones
# (soak, reverb sweep) build without the framework too.

if(LUMAIRE_BUILD_PLUGIN)
    add_subdirectory(tools/renderer)
    # The plug-in tests hold the controls' click line with its measurement.
    add_subdirectory(tools/click-meter)
endif()

if(NOT LUMAIRE_BUILD_TOOLS)
    return()
endif()

find_package(Threads REQUIRED)
add_subdirectory(tools/reverb-sweep)
add_subdirectory(tools/soak)

if(LUMAIRE_BUILD_PLUGIN)
    add_subdirectory(tools/editor-snapshot)
    add_subdirectory(tools/decay-chart)
    # Hosts: built on request, not by default.
    add_subdirectory(tools/plugin-scan)
    add_subdirectory(tools/editor-host)
endif()

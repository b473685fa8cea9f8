# What every package of the plug-in holds, wherever it puts them: the three
# modules and the four factory presets. The preset files carry their display
# names on disk, as the processor writes them into the user's folders.
#   lumaire_install_plugin_files(COMPONENT <name> VST3 <folder> CLAP <folder> LV2 <folder> PRESETS <folder>)
function(lumaire_install_plugin_files)
    cmake_parse_arguments(ARG "" "COMPONENT;VST3;CLAP;LV2;PRESETS" "" ${ARGN})
    set(_artefacts "${CMAKE_BINARY_DIR}/packaging/LumaireVerb_artefacts/$<CONFIG>")
    install(DIRECTORY "${_artefacts}/VST3/${LUMAIRE_PLUGIN_NAME}.vst3" DESTINATION "${ARG_VST3}"
            USE_SOURCE_PERMISSIONS COMPONENT ${ARG_COMPONENT})
    install(TARGETS LumaireVerb_CLAP LIBRARY DESTINATION "${ARG_CLAP}" COMPONENT ${ARG_COMPONENT})
    install(DIRECTORY "${_artefacts}/LV2/${LUMAIRE_PLUGIN_NAME}.lv2" DESTINATION "${ARG_LV2}"
            USE_SOURCE_PERMISSIONS COMPONENT ${ARG_COMPONENT})
    foreach(_preset IN LISTS LUMAIRE_FACTORY_PRESETS)
        lumaire_factory_preset_file("${_preset}" _file)
        install(FILES "${_file}" DESTINATION "${ARG_PRESETS}" RENAME "${_preset}.vstpreset" COMPONENT ${ARG_COMPONENT})
    endforeach()
endfunction()

# The source file of a factory preset, by its display name.
function(lumaire_factory_preset_file display_name out_var)
    string(REPLACE " " "_" _resource "${display_name}")
    set(${out_var} "${PROJECT_SOURCE_DIR}/resources/${_resource}.vstpreset" PARENT_SCOPE)
endfunction()

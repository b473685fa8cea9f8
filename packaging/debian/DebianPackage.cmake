# The Debian package lumaire-verb_<version>_<arch>.deb: the three modules
# where Linux hosts look for them system-wide, the factory presets where VST 3
# hosts look for a vendor's presets, and the copyright file. Built by
# scripts/package-deb.sh (cpack -G DEB); its dependencies are the shared
# libraries the modules link, as dpkg-shlibdeps finds them.

set(_artefacts "${CMAKE_BINARY_DIR}/packaging/LumaireVerb_artefacts/$<CONFIG>")
set(_component lumaire-verb)

install(DIRECTORY "${_artefacts}/VST3/Lumaire Verb.vst3" DESTINATION lib/vst3
        USE_SOURCE_PERMISSIONS COMPONENT ${_component})
install(TARGETS LumaireVerb_CLAP LIBRARY DESTINATION lib/clap COMPONENT ${_component})
install(DIRECTORY "${_artefacts}/LV2/Lumaire Verb.lv2" DESTINATION lib/lv2
        USE_SOURCE_PERMISSIONS COMPONENT ${_component})

# The preset files carry their display names on disk, as the processor
# writes them into the user's folders.
foreach(_preset "Ambient Wash" "Guitar Starting Point" "Long Verb" "Sheltering Sky")
    string(REPLACE " " "_" _resource "${_preset}")
    install(FILES "${PROJECT_SOURCE_DIR}/resources/${_resource}.vstpreset"
            DESTINATION "share/vst3/presets/${LUMAIRE_VENDOR}/${LUMAIRE_PLUGIN_NAME}"
            RENAME "${_preset}.vstpreset" COMPONENT ${_component})
endforeach()

install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION share/doc/lumaire-verb COMPONENT ${_component})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumaire-verb)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${LUMAIRE_VENDOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the plug-in: the framework's own install rules stay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${_component};/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME lumaire-verb)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMAIRE_VENDOR_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Farrowgate Plugins <packages@farrowgate.com>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo creative reverb plug-in (VST 3, CLAP, LV2)")
set(CPACK_PACKAGE_DESCRIPTION "Lumaire Verb by Farrowgate Plugins is a stereo effect for digital audio
workstations: a two-voice chorus, a ping-pong delay and three reverb
networks (Verbity2, Bloom and Dattorro) with pre-delay, high- and low-pass
filters, stereo width and mix, and an editor with a preset browser.

This package installs the plug-in as a VST 3 module (/usr/lib/vst3), a CLAP
module (/usr/lib/clap) and an LV2 bundle (/usr/lib/lv2), and its four
factory presets.")
include(CPack)

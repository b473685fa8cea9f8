# The release archive for other distributions,
# lumaire-verb-<version>-linux-x86_64.tar.gz: the three modules in a folder
# per format, the factory presets, the licence notices, a README for
# installers and the scripts that copy the modules into the user's plug-in
# folders (or the system's) and remove them again. Its companion
# ...-linux-x86_64-debug.tar.gz holds the modules' symbols by build ID. Both
# are made by scripts/package-release.sh (cpack -G TGZ).

set(LUMAIRE_RELEASE_ARCHIVE_NAME "lumaire-verb-${PROJECT_VERSION}-linux-x86_64")
set(LUMAIRE_RELEASE_COMPONENT release)
set(LUMAIRE_RELEASE_DEBUG_COMPONENT release-debug)

lumaire_install_plugin_files(COMPONENT ${LUMAIRE_RELEASE_COMPONENT}
    VST3 vst3 CLAP clap LV2 lv2 PRESETS presets)

set(_readme "${CMAKE_CURRENT_BINARY_DIR}/release/README.txt")
configure_file("${CMAKE_CURRENT_LIST_DIR}/README.txt" "${_readme}" @ONLY)
install(FILES "${_readme}" DESTINATION . COMPONENT ${LUMAIRE_RELEASE_COMPONENT})
install(PROGRAMS "${CMAKE_CURRENT_LIST_DIR}/install.sh" "${CMAKE_CURRENT_LIST_DIR}/uninstall.sh"
        DESTINATION . COMPONENT ${LUMAIRE_RELEASE_COMPONENT})
install(FILES "${CMAKE_CURRENT_LIST_DIR}/folders.sh" DESTINATION . COMPONENT ${LUMAIRE_RELEASE_COMPONENT})

# The Debian package's copyright file names every licence; the GPL's text,
# which it points to on Debian systems, travels with it.
set(LUMAIRE_GPL3_TEXT /usr/share/common-licenses/GPL-3 CACHE FILEPATH "The text of the GNU GPL version 3")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${LUMAIRE_GPL3_TEXT}"
        DESTINATION licences COMPONENT ${LUMAIRE_RELEASE_COMPONENT})

if(LUMAIRE_STRIP_MODULES)
    install(DIRECTORY "${LUMAIRE_MODULE_DEBUG_DIR}/.build-id" DESTINATION .
            COMPONENT ${LUMAIRE_RELEASE_DEBUG_COMPONENT})
endif()

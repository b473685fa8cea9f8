# The Debian package lumaire-verb_<version>_<arch>.deb: the three modules
# where Linux hosts look for them system-wide, the factory presets where VST 3
# hosts look for a vendor's presets, the copyright file and the changelog.
# Built by scripts/package-deb.sh (cpack -G DEB); its dependencies are the
# shared libraries the modules link, as dpkg-shlibdeps finds them when the
# package is made (packaging/CPackProjectConfig.cmake.in).

set(LUMAIRE_DEBIAN_PACKAGE_COMPONENT lumaire-verb)
set(_doc share/doc/lumaire-verb)

lumaire_install_plugin_files(COMPONENT ${LUMAIRE_DEBIAN_PACKAGE_COMPONENT}
    VST3 lib/vst3 CLAP lib/clap LV2 lib/lv2
    PRESETS "share/vst3/presets/${LUMAIRE_VENDOR}/${LUMAIRE_PLUGIN_NAME}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION ${_doc} COMPONENT ${LUMAIRE_DEBIAN_PACKAGE_COMPONENT})

# The changelog's newest entry must be the version being packaged; Debian
# keeps it compressed without a time stamp.
set(_changelog "${CMAKE_CURRENT_LIST_DIR}/changelog")
file(STRINGS "${_changelog}" _newest_entry LIMIT_COUNT 1)
if(NOT _newest_entry MATCHES "^lumaire-verb \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "${_changelog} begins with '${_newest_entry}': its newest entry must be version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_changelog}")
set(_compressed_changelog "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz")
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/debian")
execute_process(COMMAND gzip -9 --no-name --stdout "${_changelog}"
    OUTPUT_FILE "${_compressed_changelog}" RESULT_VARIABLE _gzip_status)
if(NOT _gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${_changelog}")
endif()
install(FILES "${_compressed_changelog}" DESTINATION ${_doc} COMPONENT ${LUMAIRE_DEBIAN_PACKAGE_COMPONENT})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME lumaire-verb)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMAIRE_VENDOR_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Farrowgate Plugins <packages@farrowgate.com>")
# CPack's own search would add ldconfig calls to the maintainer scripts, which
# a package that installs no library for the linker must not have.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo creative reverb plug-in (VST 3, CLAP, LV2)")
set(CPACK_PACKAGE_DESCRIPTION "Lumaire Verb by Farrowgate Plugins is a stereo effect for digital audio
workstations: a two-voice chorus, a ping-pong delay and three reverb
networks (Verbity2, Bloom and Dattorro) with pre-delay, high- and low-pass
filters, stereo width and mix, and an editor with a preset browser.

This package installs the plug-in as a VST 3 module (/usr/lib/vst3), a CLAP
module (/usr/lib/clap) and an LV2 bundle (/usr/lib/lv2), and its four
factory presets.")

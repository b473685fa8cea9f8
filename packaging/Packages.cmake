# The packages made from the built modules: the Debian package
# (scripts/package-deb.sh, cpack -G DEB) and the release archive for other
# distributions (scripts/package-release.sh, cpack -G TGZ). One CPack
# configuration holds both; CPackProjectConfig.cmake.in picks each one's
# install component when cpack runs.

include(${CMAKE_CURRENT_LIST_DIR}/debian/DebianPackage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/release/ReleaseArchive.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumaire-verb)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${LUMAIRE_VENDOR}")

# The module paths in it are generator expressions, resolved at generate time.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake
    INPUT ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)

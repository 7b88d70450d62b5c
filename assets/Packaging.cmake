# The Debian package: `cpack -G DEB` in the build folder makes kestrel_VERSION_ARCH.deb of
# everything the install rules lay out below /usr. Its dependencies are the libraries the
# programs link, as dpkg-shlibdeps finds them, and the part of Qt that is loaded at run time
# and so appears in no program's list of libraries: the window-system plugins.
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${KESTREL_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrel")
set(CPACK_PACKAGE_CONTACT "Kestrel developers <kestrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design 'Mech units and print their record sheets")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrel is a desktop editor for the 'Mech units of a tabletop wargame: pick a technology\n"
    "base, tonnage, movement, heat sinks and armour, drag weapons and equipment into the\n"
    "critical slots, and print a record sheet or a lance sheet. kestrel-cli checks design\n"
    "files and draws record sheets from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrel.invalid/")
include(CPack)

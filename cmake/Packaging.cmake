# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gascalc)
set(CPACK_PACKAGE_VENDOR "gascalc developers")
set(CPACK_PACKAGE_CONTACT "gascalc developers <support@gascalc.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hydraulic calculation of dead-end gas pipelines")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program for gas distribution engineers: the hydraulic calculation
of branched (dead-end) outdoor gas pipelines of high, medium and low
pressure by the method of SP 42-101-2003. The engineer types the network
as a table of pipe segments, picks the pressure category and the tie-in
pressure. The program computes the pressure at the end of every segment,
flags noisy velocities and saves the calculation to a .dtxt file.
The interface is in Russian. gascalc-batch recalculates saved files
without the window.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries alone do not say: the X11 platform, the SVG icon, Qt's
# Russian texts and the faces the window is drawn in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageComplete.cmake)
include(CPack)

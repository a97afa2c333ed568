# The Debian package of the program: cpack -G DEB in a build folder.
set(CPACK_PACKAGE_NAME trikolan)
set(CPACK_PACKAGE_VENDOR "Trikolan")
set(CPACK_PACKAGE_CONTACT "Trikolan <trikolan@trikolan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sockenrechner für Handstrickerinnen")
set(CPACK_PACKAGE_DESCRIPTION "From the yarn's gauge and three foot measures Trikolan works out a sock knitted
top-down on four needles and writes German knitting instructions to read or print.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found by dpkg-shlibdeps: the Qt 6 libraries and libcups. Needed at run time besides: the
# faces the window and the printout ask for, and Qt's German translation of its standard
# dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)

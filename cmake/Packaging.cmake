# The Debian package of the program: cpack -G DEB in a build folder configured with the
# preset "package", which builds with Debian's hardening flags (scripts/package.sh).
include(GNUInstallDirs)

# Debian wants its documentation compressed, and reproducibly: no name or time in the gzip header.
function(trikolan_gzipped source output)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}.tmp
                       COMMAND gzip -9nf ${output}.tmp
                       COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp.gz ${output}
                       DEPENDS ${source} VERBATIM)
endfunction()

set(packaging_sources ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_output ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_output}/de)
trikolan_gzipped(${packaging_sources}/changelog ${packaging_output}/changelog.gz)
trikolan_gzipped(${packaging_sources}/trikolan.1 ${packaging_output}/trikolan.1.gz)
trikolan_gzipped(${packaging_sources}/trikolan.de.1 ${packaging_output}/de/trikolan.1.gz)
add_custom_target(packaging_documents ALL
                  DEPENDS ${packaging_output}/changelog.gz ${packaging_output}/trikolan.1.gz
                          ${packaging_output}/de/trikolan.1.gz)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/trikolan)
install(FILES ${packaging_sources}/copyright ${packaging_output}/changelog.gz DESTINATION ${doc_dir}
        COMPONENT runtime)
install(FILES ${packaging_output}/trikolan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
install(FILES ${packaging_output}/de/trikolan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1
        COMPONENT runtime)

set(CPACK_PACKAGE_NAME trikolan)
set(CPACK_PACKAGE_VENDOR "Trikolan")
set(CPACK_PACKAGE_CONTACT "Trikolan <trikolan@trikolan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sock calculator for hand knitters")
set(CPACK_PACKAGE_DESCRIPTION "From the yarn's gauge and three foot measures Trikolan works out a sock
knitted top-down on four double-pointed needles, with heel flap, heel cap,
gusset and band toe, and writes German knitting instructions to read on
screen or to print on one page.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found by dpkg-shlibdeps: the Qt 6 libraries and libcups. Needed at run time besides: the faces the
# window and the printout ask for, a proportional face for fontconfig's generic
# sans-serif (Qt's default font, set in the boxes and the standard dialogs), and Qt's
# German translation of its standard dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
# Without it a Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

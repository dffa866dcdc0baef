# What `cmake --install` puts in place besides the program and its icons, and
# the Debian package that CPack builds from it:
#   cmake --build <build> --target package   ->   pelvaro_<version>_amd64.deb
include(GNUInstallDirs)

set(PELVARO_APP_ID example.pelvaro.Pelvaro)
set(pelvaro_packaging ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${pelvaro_packaging}/pelvaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pelvaro_packaging}/pelvaro.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${PELVARO_APP_ID}.metainfo.xml)

# The manual page, compressed as Debian installs them.
set(pelvaro_manual ${CMAKE_BINARY_DIR}/packaging/pelvaro.1.gz)
add_custom_command(
    OUTPUT ${pelvaro_manual}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${pelvaro_packaging}/pelvaro.1 > ${pelvaro_manual}
    DEPENDS ${pelvaro_packaging}/pelvaro.1
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(pelvaro_manual ALL DEPENDS ${pelvaro_manual})
install(FILES ${pelvaro_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file: the map's data (Natural Earth, through world-atlas
# under the ISC licence) keeps its notice.
install(FILES ${pelvaro_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pelvaro)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelvaro)
set(CPACK_PACKAGE_VENDOR "Pelvaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pelvaro <pelvaro@pelvaro.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://pelvaro.example")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "lieux de lâcher, distances et temps morts des concours de pigeons")
# The first line of the Debian description is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pelvaro tient le fichier des lieux de lâcher d'un colombophile et affiche,
pour le lieu choisi, la distance officielle au colombier, au mètre près, sur
l'ellipsoïde WGS-84. Pour la date choisie, il calcule l'heure de FERMETURE
(coucher du soleil plus 30 minutes), l'heure d'OUVERTURE du lendemain (lever
du soleil moins 30 minutes), à Paris et pour le colombier, et le temps mort
de la nuit neutralisée. Il imprime la liste des lieux de lâcher.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the program itself; besides them: Qt's French
# texts and the fonts the windows are laid out with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation")
include(CPack)

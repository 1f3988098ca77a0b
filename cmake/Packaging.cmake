# Desktop integration files and the Debian package (make package).
set(VELMORIA_APP_ID io.github.velmoria.Velmoria)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORIA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORIA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${VELMORIA_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmoria)
set(CPACK_PACKAGE_VENDOR "The Velmoria developers")
set(CPACK_PACKAGE_CONTACT "The Velmoria developers <maintainers@users.noreply.c-seed-ccf64e88.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop look-up tool for Pokémon data")
# The synopsis comes from the summary; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Type a Pokémon's name or number and get one page with its types, picture,\nentry text, abilities, base stats, weaknesses, evolution chain, level-up\nmoves and capture places. Spanish interface; data from the PokeAPI service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmoria.example/")
# Linked libraries are found by dpkg-shlibdeps; what the program needs besides them
# (certificates to verify the service, Qt's Spanish texts, the emoji font of the look
# button) is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, qt6-gtk-platformtheme")
set(CPACK_STRIP_FILES ON)
include(CPack)

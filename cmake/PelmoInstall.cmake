# Installation in the layout of a Linux desktop program, and the Debian package made from it.
#
#   bin/                    pelmo, pelmo-batch, pelmo-sendkey and the companions corvid (address book)
#                           and zipfin (postal-code search) (installed in src/CMakeLists.txt)
#   share/pelmo/            the manual and the other shared files; the program finds them as
#                           ../share/pelmo beside its own folder, as it does in the build tree
#   share/applications/     the menu entry        share/metainfo/   the software-centre description
#   share/icons/hicolor/    the icon, scalable and at the usual sizes
#   share/fontconfig/conf.avail/ + etc/fonts/conf.d/   the alias of the form typefaces to the IPA fonts
#
#   cmake --install build --prefix /usr/local
#   (cd build && cpack -G DEB)

set(PELMO_APP_ID example.qavoworks.Pelmo)
set(PELMO_SHARE ${PROJECT_SOURCE_DIR}/share)

install(DIRECTORY ${PELMO_SHARE}/pelmo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pelmo)
install(FILES ${PELMO_SHARE}/applications/${PELMO_APP_ID}.desktop
              ${PELMO_SHARE}/applications/${PELMO_APP_ID}.AddressBook.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELMO_SHARE}/metainfo/${PELMO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PELMO_SHARE}/icons/pelmo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PELMO_SHARE}/icons/hicolor/${size}x${size}/pelmo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${PELMO_SHARE}/fontconfig/60-pelmo-form-fonts.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail)
# fontconfig reads only what conf.d links to. The prefix is taken when installing (a package installs to
# /usr, whose configuration is /etc); the link is made inside DESTDIR, so it also holds in a package.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(pelmo_etc "/etc")
  else()
    set(pelmo_etc "${CMAKE_INSTALL_PREFIX}/etc")
  endif()
  set(pelmo_confd "$ENV{DESTDIR}${pelmo_etc}/fonts/conf.d")
  file(MAKE_DIRECTORY "${pelmo_confd}")
  file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/share/fontconfig/conf.avail/60-pelmo-form-fonts.conf"
       "${pelmo_confd}/60-pelmo-form-fonts.conf" SYMBOLIC)
  message(STATUS "Installing: ${pelmo_confd}/60-pelmo-form-fonts.conf (link)")
]])

# --- The Debian package ---
set(CPACK_PACKAGE_NAME pelmo)
set(CPACK_PACKAGE_VENDOR "Qavo Works")
set(CPACK_PACKAGE_CONTACT "Qavo Works <support@qavoworks.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://qavoworks.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delivery slips, receipts and invoices for small businesses in Japan")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pelmo writes, prints on A4 and files delivery slips (納品書) and derives\n"
    "receipts (領収証) and combined invoices (合計請求書) from them.\n"
    "The package also holds the headless tools pelmo-batch (filed slips into\n"
    "one PDF, recalculated totals) and pelmo-sendkey. They need neither Qt\n"
    "Widgets nor Qt PrintSupport and run without a display; the package depends\n"
    "on the desktop libraries for the window program all the same.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Listed by hand so the package builds without dpkg-dev; the Qt names are those of Debian 12.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), \
libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6network6 (>= 6.4), qt6-qpa-plugins, \
libfontconfig1 (>= 2.13), libharfbuzz0b (>= 6.0), libharfbuzz-subset0 (>= 6.0), fonts-ipafont, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)

# Installation (cmake --install) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

if(KALDOR_BUILD_APP)
  install(TARGETS kaldor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kaldor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kaldor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kaldor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/key-scripts.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The licence, as Debian keeps it: /usr/share/doc/kaldor/copyright.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The detailed help page, beside the executable where "Online подробно" looks for it.
  install(FILES ${KALDOR_HELP_PAGE} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME kaldor)
set(CPACK_PACKAGE_VENDOR "KALDOR developers")
set(CPACK_PACKAGE_CONTACT "KALDOR developers <kaldor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-driven editor for Russian and Latin text in code page 866")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The Qt libraries come from the binary's own links; the font the text area draws with is named,
# and libsodium, which the strong encrypted format (.kdx) cannot do without.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsodium23")
# Spelling works with the Russian and English Hunspell dictionaries; without them it is off.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-ru, hunspell-en-us")
set(CPACK_STRIP_FILES ON)
include(CPack)

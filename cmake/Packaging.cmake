# The Debian package: `cpack -G DEB` in the build folder makes
# zorvmanager_<version>_<arch>.deb from the install rules of cmake/Install.cmake,
# installed under /usr. Its library dependencies come from dpkg-shlibdeps; Qt's
# plug-ins the program loads at run time (the xcb and offscreen platforms, the
# JPEG reader, printing through CUPS) ship in the packages of the libraries it
# links, so they come along.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvmanager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorv Manager Development")
set(CPACK_PACKAGE_CONTACT "Zorv Manager Development <support@zorvmanager.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collection manager and army builder for WWII miniatures")
# The extended description, in lines short enough for a package manager's window.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zorv Manager is for players of a collectible World War II miniatures war\n"
  "game. It keeps the game's catalog and a player's collection, builds battle\n"
  "sets and formation sets within a points limit, designs scenarios with a\n"
  "battlefield of map tiles, exchanges scenarios and stats with other players,\n"
  "publishes the collection as a web page and prints army lists, scenarios and\n"
  "stat cards. Its exports, imports and printouts also run from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.zorvmanager.net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Installing the program into the standard places (cmake --install, and the
# Debian package made from it by cmake/Packaging.cmake):
#   bin/zorvmanager
#   share/zorvmanager/           the sample catalog and extras/, only read
#   share/applications/          the desktop entry
#   share/mime/packages/         the player database's MIME type
#   share/icons/hicolor/         the icon, 16 to 512 pixels and scalable
#   share/metainfo/              the AppStream description
#   share/man/man1/, share/doc/zorvmanager/
# An installed program finds its shipped data in ../share/zorvmanager beside
# its bin folder (src/core/app/DataFolders).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ZORV_SHIPPED_DIR ${CMAKE_INSTALL_DATADIR}/zorvmanager)
set(ZORV_STAGING_DIR ${CMAKE_BINARY_DIR}/install-staging)

# The shipped catalog is always a fresh sample catalog, never the build's
# bin/data/Figures.mdb, which a run from the build folder may have edited.
# The changelog and the manual page are compressed the way Debian wants them
# (no name or time stamp in the gzip header).
add_custom_command(
  OUTPUT ${ZORV_STAGING_DIR}/Figures.mdb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORV_STAGING_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zorv_sampledata> catalog
          ${ZORV_STAGING_DIR}/Figures.mdb
  DEPENDS zorv_sampledata
  COMMENT "Making the sample catalog the program ships"
  VERBATIM)
foreach(doc changelog zorvmanager.1)
  add_custom_command(
    OUTPUT ${ZORV_STAGING_DIR}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORV_STAGING_DIR}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/resources/package/${doc}
            ${ZORV_STAGING_DIR}/${doc}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/package/${doc}
    VERBATIM)
endforeach()
add_custom_target(zorv_install_staging ALL
  DEPENDS ${ZORV_STAGING_DIR}/Figures.mdb ${ZORV_STAGING_DIR}/changelog.gz ${ZORV_STAGING_DIR}/zorvmanager.1.gz)

install(TARGETS zorvmanager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${ZORV_STAGING_DIR}/Figures.mdb DESTINATION ${ZORV_SHIPPED_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/sounds/flip001.wav ${PROJECT_SOURCE_DIR}/resources/cards/hhraxis.jpg
              ${PROJECT_SOURCE_DIR}/resources/cards/hhraxis.xml ${PROJECT_SOURCE_DIR}/resources/cards/hhrallies.jpg
              ${PROJECT_SOURCE_DIR}/resources/cards/hhrallies.xml
        DESTINATION ${ZORV_SHIPPED_DIR}/extras)

install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/zorvmanager.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/zorvmanager-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zorvmanager.xml)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/net.zorvmanager.ZorvManager.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(ZORV_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${ZORV_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}/zorvmanager.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zorvmanager.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${ZORV_STAGING_DIR}/zorvmanager.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright ${ZORV_STAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvmanager)

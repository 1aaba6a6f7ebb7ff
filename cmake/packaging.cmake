# Installing like any other program: executables, manual pages, desktop
# entry, icon and AppStream metainfo under the GNU directories, and a
# Debian package made by CPack from the same rules.
include(GNUInstallDirs)

set(app_id io.github.kochviewer.koch)

install(TARGETS koch koch-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/koch.1 man/koch-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${app_id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_PACKAGE_NAME koch)
set(CPACK_PACKAGE_VENDOR "koch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated construction of generalised Koch curves")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "koch animates the construction of eight generalised Koch curves in one\n"
  "window, stage by stage; koch-render writes the same curves as PNG,\n"
  "animated GIF or SVG files, also from custom generators.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "koch developers <koch@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Library dependencies come from dpkg-shlibdeps; the OpenGL driver is
# loaded at run time, so it can only be recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

if(KOCH_TESTS)
  add_test(NAME package.desktop_entry
    COMMAND desktop-file-validate ${CMAKE_CURRENT_SOURCE_DIR}/data/${app_id}.desktop)
  add_test(NAME package.metainfo
    COMMAND appstreamcli validate --no-net --strict ${CMAKE_CURRENT_SOURCE_DIR}/data/${app_id}.metainfo.xml)
  foreach(page koch koch-render)
    add_test(NAME package.man_${page}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_man.sh
              ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1)
  endforeach()
  add_test(NAME package.deb
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_deb.sh ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(package.desktop_entry package.metainfo package.man_koch
    package.man_koch-render package.deb PROPERTIES LABELS package)
endif()

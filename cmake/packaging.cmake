# Installing like any other program: executables, manual pages, desktop
# entry, icon and AppStream metainfo under the GNU directories, and a
# Debian package made by CPack from the same rules.
include(GNUInstallDirs)

set(app_id io.github.kochviewer.koch)

# Who answers for the package; a placeholder until someone does.
set(KOCH_MAINTAINER "koch developers <koch@localhost>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\"")

# Manual pages and the changelog go compressed, as Debian wants them:
# gzip -9n, without name or time stamp, so equal input gives equal files.
configure_file(data/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
configure_file(data/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright @ONLY)
set(gzipped)
foreach(source man/koch.1 man/koch-render.1 ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/gz/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gz
    COMMAND gzip -9n -c ${source} > ${out}
    DEPENDS ${source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    VERBATIM)
  list(APPEND gzipped ${out})
endforeach()
add_custom_target(gzipped_docs ALL DEPENDS ${gzipped})

install(TARGETS koch-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/koch-render.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/koch)
if(KOCH_VIEWER)
  install(TARGETS koch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/koch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES data/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/${app_id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()

set(CPACK_PACKAGE_NAME koch)
set(CPACK_PACKAGE_VENDOR "koch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated construction of generalised Koch curves")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "koch animates the construction of eight generalised Koch curves in one\n"
  "window, stage by stage; koch-render writes the same curves as PNG,\n"
  "animated GIF or SVG files, also from custom generators.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOCH_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Library dependencies come from dpkg-shlibdeps; the OpenGL driver is
# loaded at run time, so it can only be recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The package as a whole is the viewer's and koch-render's.
if(KOCH_TESTS AND KOCH_VIEWER)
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

# The documentation: every relative link of the README and docs/ leads to
# a file and a heading, and koch-render's options are the same in the
# program, its manual page and docs/koch-render.md.
if(KOCH_TESTS)
  add_test(NAME package.doc_links
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_links.sh ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME package.doc_options
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_options.sh ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(package.doc_links package.doc_options PROPERTIES LABELS package)
endif()

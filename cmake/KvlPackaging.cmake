# Installation and the Debian package: the three programs, the desktop entry with its icon,
# and man pages written at build time from each program's own --help and --version, so
# that they say what the installed program says.
include(GNUInstallDirs)

set(KVL_PROGRAMS kvlwriter-cli kvlwriter-sim)
if(TARGET kvlwriter)
  list(PREPEND KVL_PROGRAMS kvlwriter)
endif()
install(TARGETS ${KVL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET kvlwriter)
  install(FILES ${PROJECT_SOURCE_DIR}/data/kvlwriter.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/kvlwriter.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The window's link label opens this manual (share/doc/kvlwriter/README.md next to the
  # installed bin/), so an installed program needs no source tree.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kvlwriter)
endif()

# One line each for the NAME section of the man pages.
set(KVL_MAN_NAME_kvlwriter "control program of the KVL-V2.0A serial device programmer (window)")
set(KVL_MAN_NAME_kvlwriter-cli "control program of the KVL-V2.0A serial device programmer (command line)")
set(KVL_MAN_NAME_kvlwriter-sim "virtual KVL-V2.0A device programmer on a pseudo-terminal")

find_program(KVL_HELP2MAN help2man)
if(KVL_HELP2MAN)
  set(KVL_MAN_PAGES)
  foreach(program ${KVL_PROGRAMS})
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${KVL_HELP2MAN} --no-info --locale=C.UTF-8 --name=${KVL_MAN_NAME_${program}}
              --output=${page} $<TARGET_FILE:${program}>
      DEPENDS ${program}
      COMMENT "Writing the man page of ${program} from its --help"
      VERBATIM)
    list(APPEND KVL_MAN_PAGES ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${KVL_MAN_PAGES})
  install(FILES ${KVL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no man pages are built or installed "
                  "(scripts/deps.sh installs it)")
endif()

set(CPACK_PACKAGE_NAME kvlwriter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kvlwriter")
set(CPACK_PACKAGE_CONTACT "kvlwriter maintainers <kvlwriter@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Control program of the KVL-V2.0A serial programmer for Samsung 4/8-bit microcontrollers")
set(CPACK_PACKAGE_DESCRIPTION
    "A Qt window (kvlwriter), a command line (kvlwriter-cli) and a virtual writer \
(kvlwriter-sim) for the KVL-V2.0A serial device programmer of Samsung S3C/S3P/S3F \
serial MTP and OTP microcontrollers.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The dependencies are the runtime libraries the programs are actually linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Qt's own dialogs speak Chinese only with the translations installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The package carries the programs without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

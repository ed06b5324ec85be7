# Installing the three programs with the shipped game folder and the desktop files, their window
# icons (the desktop icons compiled in), and the Debian package made from the same install.
include(GNUInstallDirs)

# Under /usr the programs go to /usr/games, as Debian keeps games; anywhere else to bin/. Decided
# when installing, so that the package (installed under /usr) and `cmake --install` with any
# prefix agree. Each program finds the shipped folder as ../share/gorlids from its own folder.
install(CODE [[
  if(NOT DEFINED GV_PROGRAM_DIR)
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      set(GV_PROGRAM_DIR games)
    else()
      set(GV_PROGRAM_DIR bin)
    endif()
  endif()
]])
foreach(program gorlids GVedit Nuke)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "\${GV_PROGRAM_DIR}")
  endif()
endforeach()

# Each program's window icon is its desktop icon: the same hicolor pictures, compiled in under
# "/gorlids/icons/<size>.png" (the program start sets them as every window's icon).
foreach(pair gorlids:gorlids GVedit:gorlids-gvedit Nuke:gorlids-nuke)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 program)
  list(GET pair 1 icon)
  set(files)
  set(aliases)
  foreach(size 16 24 32 48 64 128)
    list(APPEND files ${size}x${size}/apps/${icon}.png)
    list(APPEND aliases ${size}.png)
  endforeach()
  string(MAKE_C_IDENTIFIER "gv_icons_${program}" c_name)
  gv_picture_bundle(TARGET ${program} C_NAME ${c_name} PREFIX /gorlids/icons
                    DIR ${CMAKE_SOURCE_DIR}/dist/icons/hicolor FILES ${files} ALIASES ${aliases})
endforeach()

# The shipped game folder: levels, sounds and texts, never what a player left in data/ (records,
# their lock and working copy, the news).
set(GV_SHARE ${CMAKE_INSTALL_DATADIR}/gorlids)
install(DIRECTORY data/levels DESTINATION ${GV_SHARE} FILES_MATCHING PATTERN "*.gor")
install(DIRECTORY data/sound DESTINATION ${GV_SHARE} FILES_MATCHING PATTERN "*.wav"
        PATTERN "null.wav" EXCLUDE PATTERN "null2.wav" EXCLUDE)
install(FILES data/ReadMe.txt data/Multiplayer.txt data/MyLevels.txt DESTINATION ${GV_SHARE})

# The desktop entries start the programs by their installed path: /usr/games is not in every
# PATH (root's, for one), and the desktop hides an entry whose program it cannot find.
set(GV_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${GV_DESKTOP_DIR})
set(GV_SOURCE ${CMAKE_SOURCE_DIR})
set(code [[
  foreach(entry gorlids gorlids-gvedit)
    file(READ "@GV_SOURCE@/dist/${entry}.desktop" text)
    string(REPLACE "\nExec=" "\nExec=${CMAKE_INSTALL_PREFIX}/${GV_PROGRAM_DIR}/" text "${text}")
    # Written aside and renamed, so that installs running at once never read half a file.
    string(RANDOM LENGTH 8 tag)
    file(WRITE "@GV_DESKTOP_DIR@/${entry}.desktop.${tag}" "${text}")
    file(RENAME "@GV_DESKTOP_DIR@/${entry}.desktop.${tag}" "@GV_DESKTOP_DIR@/${entry}.desktop")
  endforeach()
]])
string(CONFIGURE "${code}" code @ONLY)
install(CODE "${code}")
install(FILES ${GV_DESKTOP_DIR}/gorlids.desktop ${GV_DESKTOP_DIR}/gorlids-gvedit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/net.gorlids.Vrakka.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/gorlids.xml dist/gorlids-replay.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Man pages go in compressed, as Debian keeps them (gzip -n: the same bytes at every build).
find_program(GV_GZIP gzip REQUIRED)
set(GV_MAN_PAGES)
foreach(page gorlids GVedit Nuke)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GV_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/man/${page}.6 > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/man/${page}.6 VERBATIM)
  list(APPEND GV_MAN_PAGES ${gz})
endforeach()
add_custom_target(gv_man_pages ALL DEPENDS ${GV_MAN_PAGES})
install(FILES ${GV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The copyright (machine-readable) and the changelog, where Debian keeps them for a package of its
# own making (a native one: changelog.gz).
set(GV_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${GV_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GV_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/debian/changelog > ${GV_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/debian/changelog VERBATIM)
add_custom_target(gv_changelog ALL DEPENDS ${GV_CHANGELOG})
install(FILES dist/debian/copyright ${GV_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gorlids)

# A build tree is laid out like an install: bin/ beside share/gorlids, which is the source's data/.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/share/gorlids SYMBOLIC)

set(CPACK_PACKAGE_NAME gorlids)
set(CPACK_PACKAGE_VERSION 1.35)
set(CPACK_PACKAGE_VENDOR "The Gorlids Vrakka crew")
set(CPACK_PACKAGE_CONTACT "The Gorlids Vrakka crew <crew@gorlids.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worm arcade for up to four players in walled arenas")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a hungry worm through walled arenas, eat food and insects, grow and\nmake for the exit gate. Up to four worms, steered at one keyboard, on\ngamepads or by the computer, fight deathmatch or vrakka matches, on one\nmachine or in network play over two to four machines. With the level editor\nGVedit and the record reset tool Nuke.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package installs under /usr whatever prefix the build was configured with.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the binaries link: the fonts the dialogs are set in and the icons of the
# toolkit's buttons and file choosers, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, adwaita-icon-theme")
# The programs are stripped and their debugging symbols go to a package of their own,
# gorlids-dbgsym (a .ddeb, found by the programs' build ids). CPack strips them itself when it
# takes the symbols out, so it must get them unstripped; the packaging script first drops the
# compiler's notes that nothing reads, and adds the package's lintian overrides.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(GV_PACKAGE_SCRIPT ${CMAKE_BINARY_DIR}/PackageStage.cmake)
find_program(GV_OBJCOPY objcopy REQUIRED)
configure_file(cmake/PackageStage.cmake.in ${GV_PACKAGE_SCRIPT} @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${GV_PACKAGE_SCRIPT})
configure_file(cmake/PackageDebugSymbols.cmake.in ${CMAKE_BINARY_DIR}/PackageDebugSymbols.cmake
               @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/PackageDebugSymbols.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)

# Where an installed zevirud puts its files (freedesktop and Debian conventions), and the Debian package
# that CPack builds from them (scripts/package.sh).
if(NOT ZV_GUI)
    return()
endif()

set(ZV_APP_ID org.zevirud.Zevirud)
set(ZV_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(ZV_GENERATED ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS zevirud zevirud-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's modules, which it loads when first needed: sound (and its synthesizer), charts and printing,
# the network.
install(TARGETS zevirud_sound zevirud_synth zevirud_charts zevirud_net_module LIBRARY DESTINATION ${ZV_MODULE_DIR})

# The demo program folder is the template of a user's own folder, copied on first start; what running the
# demo leaves behind is not part of it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zevirud/demo
        PATTERN "*.rez" EXCLUDE PATTERN "*.Rez" EXCLUDE PATTERN "Monitor.dm" EXCLUDE PATTERN "REZULT" EXCLUDE)

install(FILES ${ZV_PACKAGING}/${ZV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZV_PACKAGING}/${ZV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZV_PACKAGING}/zevirud.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon's sizes, drawn by the program's own picture code; the manual pages and the changelog
# compressed as Debian wants them.
set(ZV_PACKAGE_FILES)
foreach(size 48 64 128 256)
    set(png ${ZV_GENERATED}/icons/${size}/zevirud.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_GENERATED}/icons/${size}
                       COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                               $<TARGET_FILE:zevirud-tool> icon --size ${size} --out ${png}
                       DEPENDS zevirud-tool VERBATIM)
    list(APPEND ZV_PACKAGE_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(page zevirud.1 zevirud-tool.1)
    add_custom_command(OUTPUT ${ZV_GENERATED}/${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_GENERATED}
                       COMMAND gzip -9n -c ${ZV_PACKAGING}/${page} > ${ZV_GENERATED}/${page}.gz
                       DEPENDS ${ZV_PACKAGING}/${page})
    list(APPEND ZV_PACKAGE_FILES ${ZV_GENERATED}/${page}.gz)
    install(FILES ${ZV_GENERATED}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${ZV_GENERATED}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_GENERATED}
                   COMMAND gzip -9n -c ${ZV_PACKAGING}/changelog > ${ZV_GENERATED}/changelog.gz
                   DEPENDS ${ZV_PACKAGING}/changelog)
list(APPEND ZV_PACKAGE_FILES ${ZV_GENERATED}/changelog.gz)
add_custom_target(zv_package_files ALL DEPENDS ${ZV_PACKAGE_FILES})

set(ZV_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zevirud)
install(FILES ${ZV_GENERATED}/changelog.gz ${ZV_PACKAGING}/copyright DESTINATION ${ZV_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ZV_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ZV_DOCDIR}/docs PATTERN "screenshots" EXCLUDE)

# The Debian package. The libraries' packages come from dpkg-shlibdeps; what the program needs beside
# them (fonts standing in for the Windows ones, the sound font, Qt's platform plugins, the keyboard
# layouts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zevirud)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZEVIRUD developers <developers@zevirud.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test processing program for schools")
set(CPACK_PACKAGE_DESCRIPTION
    "ZEVIRUD runs tests that a teacher prepares as folders of plain files: a pupil\n fills in a registration card and works through up to 50 tasks in eight formats\n against a clock. The program scores the attempt, writes result files that can\n be replayed task by task and summarises a test's attempts in monitoring\n charts. Its interface is Ukrainian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-urw-base35, fonts-dejavu-core, fonts-comic-neue, fluid-soundfont-gm, qt6-qpa-plugins, xkb-data")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# Install rules, desktop integration and the Debian package. Included after the executables
# are defined, so that every program target present is installed.
include(GNUInstallDirs)

set(TEVARO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
set(TEVARO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# The program finds its installed data as ../share/tevaro from its own folder.
file(RELATIVE_PATH TEVARO_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
if(NOT TEVARO_DATA_FROM_BIN STREQUAL "../share")
    message(WARNING "An installed tevaro looks for its data in ../share; "
                    "it is installed to ${CMAKE_INSTALL_DATADIR} from ${CMAKE_INSTALL_BINDIR}.")
endif()

install(TARGETS tevaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tevaro-batch)
    install(TARGETS tevaro-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/profile.txt ${PROJECT_SOURCE_DIR}/data/Readme.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tevaro)

# Desktop entry, metainfo and the icon: the SVG as drawn, PNG sizes rendered from it.
configure_file(${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.metainfo.xml
               ${TEVARO_GENERATED_DIR}/${TEVARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TEVARO_GENERATED_DIR}/${TEVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The video types ffmpeg reads, offered through the file managers' actions on selected files. The
# menu entry lists none, so that Tevaro never becomes the program that opens a video.
set(TEVARO_VIDEO_TYPES "video/mp4;video/x-m4v;video/quicktime;video/x-msvideo;video/vnd.avi;\
video/x-matroska;video/webm;video/mpeg;video/mp2t;video/x-flv;video/x-ms-wmv;video/x-ms-asf;\
video/3gpp;video/3gpp2;video/ogg;video/x-ogm+ogg;video/x-theora+ogg;video/dv;video/x-mng;\
video/vnd.rn-realvideo;video/mj2;application/vnd.rn-realmedia;application/mxf;")
foreach(action IN ITEMS kde-servicemenu.desktop nemo.nemo_action file-manager-action.desktop)
    configure_file(${TEVARO_DESKTOP_DIR}/actions/${action}.in ${TEVARO_GENERATED_DIR}/actions/${action} @ONLY)
endforeach()
install(FILES ${TEVARO_GENERATED_DIR}/actions/kde-servicemenu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus RENAME ${TEVARO_APP_ID}.desktop)
install(FILES ${TEVARO_GENERATED_DIR}/actions/nemo.nemo_action
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions RENAME ${TEVARO_APP_ID}.nemo_action)
install(FILES ${TEVARO_GENERATED_DIR}/actions/file-manager-action.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/file-manager/actions RENAME ${TEVARO_APP_ID}.desktop)

find_program(TEVARO_RSVG_CONVERT rsvg-convert REQUIRED)
set(TEVARO_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS TEVARO_ICON_SIZES)
    set(png ${TEVARO_GENERATED_DIR}/icons/${size}x${size}/${TEVARO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TEVARO_GENERATED_DIR}/icons/${size}x${size}
        COMMAND ${TEVARO_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.svg
        DEPENDS ${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.svg
        VERBATIM)
    list(APPEND TEVARO_ICON_OUTPUTS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tevaro_icons ALL DEPENDS ${TEVARO_ICON_OUTPUTS})

# What a Debian package must carry: the copyright, a compressed changelog, a manual page.
set(TEVARO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tevaro)
find_program(TEVARO_GZIP gzip REQUIRED)
foreach(name changelog tevaro.1 tevaro-batch.1)
    set(source ${PROJECT_SOURCE_DIR}/data/package/${name})
    configure_file(${source} ${TEVARO_GENERATED_DIR}/${name} @ONLY)
    add_custom_command(OUTPUT ${TEVARO_GENERATED_DIR}/${name}.gz
        COMMAND ${TEVARO_GZIP} -9nf --keep ${TEVARO_GENERATED_DIR}/${name}
        DEPENDS ${source} ${TEVARO_GENERATED_DIR}/${name}
        VERBATIM)
endforeach()
add_custom_target(tevaro_package_docs ALL
    DEPENDS ${TEVARO_GENERATED_DIR}/changelog.gz ${TEVARO_GENERATED_DIR}/tevaro.1.gz
            ${TEVARO_GENERATED_DIR}/tevaro-batch.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${TEVARO_GENERATED_DIR}/changelog.gz
        DESTINATION ${TEVARO_DOC_DIR})
install(FILES ${TEVARO_GENERATED_DIR}/tevaro.1.gz ${TEVARO_GENERATED_DIR}/tevaro-batch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(BUILD_TESTING)
    add_test(NAME install/desktop_file
             COMMAND desktop-file-validate ${TEVARO_DESKTOP_DIR}/${TEVARO_APP_ID}.desktop)
    add_test(NAME install/metainfo
             COMMAND appstreamcli validate --no-net --explain ${TEVARO_GENERATED_DIR}/${TEVARO_APP_ID}.metainfo.xml)
    add_test(NAME install/installed_run
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/installed_run ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    add_test(NAME install/default_opener
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/default_opener ${CMAKE_BINARY_DIR})
    add_test(NAME install/manual_pages
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/manual_pages ${CMAKE_BINARY_DIR})
    add_test(NAME install/setup_privileges COMMAND ${PROJECT_SOURCE_DIR}/tests/install/setup_privileges)
    set_tests_properties(install/desktop_file install/metainfo install/installed_run
                         install/default_opener install/manual_pages install/setup_privileges PROPERTIES
        LABELS install TIMEOUT 300)
endif()

# make package: a Debian package of everything installed above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tevaro)
set(CPACK_PACKAGE_VENDOR "The Tevaro developers")
set(CPACK_PACKAGE_CONTACT "Tevaro developers <tevaro@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter of videos to Motion-JPEG AVI")
set(CPACK_PACKAGE_DESCRIPTION "Tevaro converts a batch of video files into Motion-JPEG AVI files
(640x480 or 720x480, a chosen frame rate and video bitrate, 16-bit PCM
audio at 48000 or 24000 Hz) by running ffmpeg once per file.
Its interface is Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/tevaro/tevaro)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library link names them: the encoder, Qt's window system plug-ins,
# the font that stands in for the Japanese one and Qt's own Japanese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n")
# xdg-utils: the "?" button opens the guide through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The installed tree under PREFIX holds every file a user and a desktop need,
# and the desktop entry names an installed program and an installed icon.
set(expected
    "${BINDIR}/travix-configurator"
    "${BINDIR}/travix-datagram"
    "${MANDIR}/man1/travix-datagram.1"
    "${MANDIR}/man1/travix-configurator.1"
    "${DATADIR}/travix-configurator/${FEATURE_PAGE}"
    "${DATADIR}/applications/${APP_ID}.desktop"
    "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${DATADIR}/bash-completion/completions/travix-datagram")
set(missing)
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        list(APPEND missing "${file}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing_text)
    message(FATAL_ERROR "Not installed under ${PREFIX}:\n  ${missing_text}")
endif()

file(STRINGS "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop" exec_lines REGEX "^Exec=")
file(STRINGS "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop" icon_lines REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${exec_lines}")
string(REGEX REPLACE "^Icon=" "" icon "${icon_lines}")
if(NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
    message(FATAL_ERROR "The desktop entry starts '${program}', which is not in ${BINDIR}/")
endif()
file(GLOB icon_files "${PREFIX}/${DATADIR}/icons/hicolor/*/apps/${icon}.*")
if(NOT icon_files)
    message(FATAL_ERROR "The desktop entry names the icon '${icon}', which is not installed")
endif()

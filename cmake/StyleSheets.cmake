# The two looks: the build makes styles/light.qss and styles/dark.qss from one rule
# template and a palette per look (cmake/make_style_sheet.cmake), beside the program
# in the build tree as after installation.
set(VELMORIA_STYLES_DIR ${CMAKE_BINARY_DIR}/styles)
set(VELMORIA_STYLE_SHEETS)
foreach(look IN ITEMS light dark)
    set(sheet ${VELMORIA_STYLES_DIR}/${look}.qss)
    add_custom_command(OUTPUT ${sheet}
        COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/styles/look.qss.in
                -DPALETTE=${PROJECT_SOURCE_DIR}/styles/${look}.palette -DOUTPUT=${sheet}
                -P ${PROJECT_SOURCE_DIR}/cmake/make_style_sheet.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/styles/look.qss.in ${PROJECT_SOURCE_DIR}/styles/${look}.palette
                ${PROJECT_SOURCE_DIR}/cmake/make_style_sheet.cmake
        COMMENT "Making styles/${look}.qss"
        VERBATIM)
    list(APPEND VELMORIA_STYLE_SHEETS ${sheet})
endforeach()
add_custom_target(velmoria_styles ALL DEPENDS ${VELMORIA_STYLE_SHEETS})
install(FILES ${VELMORIA_STYLE_SHEETS} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmoria/styles)

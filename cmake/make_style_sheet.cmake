# Makes one look's style sheet from the rule template and that look's palette:
#   cmake -DTEMPLATE=look.qss.in -DPALETTE=dark.palette -DOUTPUT=dark.qss -P make_style_sheet.cmake
# The palette holds one "role colour" pair a line ("#" starts a comment). Every @role@
# of the template is replaced by the palette's colour and @look@ by the palette's file
# name without its extension. A role that the template names and the palette lacks, or
# that the palette gives and the template never uses, stops the build: the two looks
# can't drift apart or keep dead colours.
cmake_minimum_required(VERSION 3.25)

foreach(argument IN ITEMS TEMPLATE PALETTE OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "make_style_sheet.cmake needs -D${argument}=...")
    endif()
endforeach()

file(READ "${TEMPLATE}" template)
file(STRINGS "${PALETTE}" palette_lines)
get_filename_component(look "${PALETTE}" NAME_WE)

set(palette_roles)
foreach(line IN LISTS palette_lines)
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^[ \t]*#")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z][a-z0-9_]*)[ \t]+(#[0-9a-fA-F]+|[a-z]+)[ \t]*$")
        message(FATAL_ERROR "${PALETTE}: not a \"role colour\" line: '${line}'")
    endif()
    set(role "${CMAKE_MATCH_1}")
    if(role STREQUAL "look" OR role IN_LIST palette_roles)
        message(FATAL_ERROR "${PALETTE}: role '${role}' given twice or reserved")
    endif()
    list(APPEND palette_roles "${role}")
    set(colour_${role} "${CMAKE_MATCH_2}")
endforeach()

string(REGEX MATCHALL "@[a-z][a-z0-9_]*@" placeholders "${template}")
list(REMOVE_DUPLICATES placeholders)
set(template_roles)
foreach(placeholder IN LISTS placeholders)
    string(REGEX REPLACE "^@(.*)@$" "\\1" role "${placeholder}")
    if(NOT role STREQUAL "look")
        list(APPEND template_roles "${role}")
    endif()
endforeach()

set(missing ${template_roles})
list(REMOVE_ITEM missing ${palette_roles})
set(unused ${palette_roles})
list(REMOVE_ITEM unused ${template_roles})
if(missing)
    message(FATAL_ERROR "${PALETTE} gives no colour for: ${missing}")
endif()
if(unused)
    message(FATAL_ERROR "${PALETTE} gives colours that ${TEMPLATE} never uses: ${unused}")
endif()

foreach(role IN LISTS palette_roles)
    string(REPLACE "@${role}@" "${colour_${role}}" template "${template}")
endforeach()
string(REPLACE "@look@" "${look}" template "${template}")
file(WRITE "${OUTPUT}" "${template}")

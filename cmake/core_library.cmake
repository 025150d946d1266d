# The core shows nothing by itself. platform/, common/, speech/, db/, settings/ and update/ tell the
# window layer what there is to show through small observer interfaces that app/ implements (the
# busy cursor, the SQL and FTP progress windows, the update's error box). So a core library
# neither links Qt Widgets, not even through another library, nor includes a Qt Widgets header;
# Qt Gui (QImage, QPainter, the cursor of the application) stays allowed.
#
#   hl_core_library(hl_common)
#
# puts a guard first on the target's include path (no_widgets/: every Qt Widgets header includes
# QtWidgets/qtwidgetsglobal.h, which there stops the compiler with an error), and registers it for
# the link check at the end of the configuration (hl_check_core_libraries, deferred to the end of
# the top folder, when every target exists).

set(HL_CORE_GUARD_DIR ${CMAKE_CURRENT_LIST_DIR}/no_widgets)

function(hl_core_library target)
    target_include_directories(${target} BEFORE PRIVATE ${HL_CORE_GUARD_DIR})
    set_property(GLOBAL APPEND PROPERTY HL_CORE_LIBRARIES ${target})
endfunction()

# The path through which `target` links Qt Widgets ("a -> b -> Qt6::Widgets"), empty when it does
# not: its own links, then the usage links of every target it reaches. A private link of a static
# library shows in its usage links as $<LINK_ONLY:…>, and is followed too.
function(hl_widgets_path target result)
    set(pending ${target})
    set(seen ${target})
    string(MAKE_C_IDENTIFIER "${target}" id)
    set(path_${id} ${target})
    while(pending)
        list(POP_FRONT pending current)
        string(MAKE_C_IDENTIFIER "${current}" current_id)
        get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        if(NOT links)
            set(links)
        endif()
        get_target_property(type ${current} TYPE)
        if(current STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(own ${current} LINK_LIBRARIES)
            if(own)
                list(APPEND links ${own})
            endif()
        endif()
        foreach(item IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
            if(NOT TARGET "${item}")
                continue()
            endif()
            get_target_property(aliased ${item} ALIASED_TARGET)
            if(aliased)
                set(item ${aliased})
            endif()
            if(item IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${item})
            string(MAKE_C_IDENTIFIER "${item}" item_id)
            set(path_${item_id} "${path_${current_id}} -> ${item}")
            if(item MATCHES "^Qt6?::Widgets$")
                set(${result} "${path_${item_id}}" PARENT_SCOPE)
                return()
            endif()
            list(APPEND pending ${item})
        endforeach()
    endwhile()
    set(${result} "" PARENT_SCOPE)
endfunction()

function(hl_check_core_libraries)
    get_property(libraries GLOBAL PROPERTY HL_CORE_LIBRARIES)
    foreach(library IN LISTS libraries)
        hl_widgets_path(${library} path)
        if(path)
            message(SEND_ERROR "${library} links Qt Widgets (${path}): no Qt Widgets below the "
                               "window layer; what the core shows goes through its observer "
                               "interfaces, implemented in app/.")
        endif()
    endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL hl_check_core_libraries)

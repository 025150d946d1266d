# cmake -DHL_SOURCE_DIR=<source root> -P include_layers.cmake
#
# Includes go down the layers, never up. Bottom-up: platform < common < speech, db, settings <
# update, plan < app/dialogs < app/progress < app/settings < app/main < kinds < program < tools. A
# folder below one of them belongs to its layer (platform/window with platform, kinds/leaflet/viewer
# with the kinds), except platform/window: the window layer's part of the Linux layer, which only
# the window layer may include. A kind never includes another kind's folder. Lists every include
# that breaks these rules and fails when there is one.

set(layers platform/window:4 platform:0 common:1 speech:2 db:2 settings:2 update:3 plan:3
           app/dialogs:4 app/progress:5 app/settings:6 app/main:7 kinds:8 program:9 tools:10)

# The layer of a path from the source root ("" outside the modules).
function(layer_of path result)
    foreach(entry IN LISTS layers)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 folder)
        list(GET parts 1 rank)
        if(path MATCHES "^${folder}/")
            set(${result} ${rank} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${result} "" PARENT_SCOPE)
endfunction()

set(up)
file(GLOB_RECURSE sources RELATIVE ${HL_SOURCE_DIR}
     ${HL_SOURCE_DIR}/platform/*.h ${HL_SOURCE_DIR}/platform/*.cpp
     ${HL_SOURCE_DIR}/common/*.h ${HL_SOURCE_DIR}/common/*.cpp
     ${HL_SOURCE_DIR}/speech/*.h ${HL_SOURCE_DIR}/speech/*.cpp
     ${HL_SOURCE_DIR}/db/*.h ${HL_SOURCE_DIR}/db/*.cpp
     ${HL_SOURCE_DIR}/settings/*.h ${HL_SOURCE_DIR}/settings/*.cpp
     ${HL_SOURCE_DIR}/update/*.h ${HL_SOURCE_DIR}/update/*.cpp
     ${HL_SOURCE_DIR}/plan/*.h ${HL_SOURCE_DIR}/plan/*.cpp
     ${HL_SOURCE_DIR}/app/*.h ${HL_SOURCE_DIR}/app/*.cpp
     ${HL_SOURCE_DIR}/kinds/*.h ${HL_SOURCE_DIR}/kinds/*.cpp
     ${HL_SOURCE_DIR}/program/*.h ${HL_SOURCE_DIR}/program/*.cpp)
foreach(source IN LISTS sources)
    layer_of(${source} own)
    file(STRINGS ${HL_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        layer_of(${included} theirs)
        if(NOT theirs STREQUAL "" AND theirs GREATER own)
            list(APPEND up "${source} includes ${included}")
        endif()
        if(source MATCHES "^kinds/([^/]+)/" AND included MATCHES "^kinds/([^/]+)/")
            string(REGEX REPLACE "^kinds/([^/]+)/.*$" "\\1" own_kind "${source}")
            string(REGEX REPLACE "^kinds/([^/]+)/.*$" "\\1" their_kind "${included}")
            if(NOT own_kind STREQUAL their_kind)
                list(APPEND up "${source} includes another kind's ${included}")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH sources count)
if(up)
    list(JOIN up "\n  " listed)
    message(FATAL_ERROR "Includes that go up the layers or across kinds:\n  ${listed}")
endif()
message(STATUS "${count} files, every include goes down the layers")

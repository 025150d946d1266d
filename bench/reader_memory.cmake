# Peak memory of the page readers on huge pages (bench/reader_memory.sh).
add_executable(reader_memory ${CMAKE_CURRENT_LIST_DIR}/reader_memory.cpp)
target_link_libraries(reader_memory PRIVATE hl_options hl_television_viewer hl_weather
                                            hl_departures hl_journeys hl_leaflet)

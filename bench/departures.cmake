# The departures page reader on pages of 100 kB to 10 MB: the cost must grow linearly with the page.
hl_add_bench(departures_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/departures_bench.cpp
             LIBS hl_departures)

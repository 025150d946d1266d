# The text routines on pages of 100 kB to 10 MB: the cost must grow linearly with the page.
hl_add_bench(string_routines_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/string_routines_bench.cpp
             LIBS hl_common)

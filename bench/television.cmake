# The television schedule readers on pages of 100 kB to 10 MB: the cost must grow linearly with
# the page.
hl_add_bench(tv_schedule_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tv_schedule_bench.cpp
             LIBS hl_television)

# The marker text helpers on generated pages of 100 kB, 1 MB and 10 MB: the cost must grow
# linearly with the page, and tag removal must handle at least 100 MB/s.
hl_add_bench(text_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp LIBS hl_common)

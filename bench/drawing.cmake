# Cropping pictures to their content.
hl_add_bench(crop_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/crop_bench.cpp LIBS hl_common)

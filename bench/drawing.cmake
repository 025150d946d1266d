# Cropping pictures to their content.
hl_add_bench(crop_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/crop_bench.cpp LIBS hl_common)
# Fitting texts into their columns with "…".
hl_add_bench(text_fit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_fit_bench.cpp LIBS hl_common)

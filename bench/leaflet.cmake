# The leaflet chapter reader on pages of 100 kB to 10 MB (the cost must grow linearly with the
# page), and the price comparison of ten products against a loopback shop whose product pages
# each take 200 ms.
pkg_check_modules(BENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
hl_add_bench(shopping_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shopping_bench.cpp
             LIBS hl_leaflet PkgConfig::BENCH_HTTPLIB)

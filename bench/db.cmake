# Reading a 10 000-row, 8-column result through the access layer, against the tests' private
# MariaDB server: start it with tests/support/mariadb/start.sh FOLDER and run the benchmark with
# HL_MARIADB_ENV=FOLDER/server.env (by default it looks where the test fixture writes it).
hl_add_bench(db_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_bench.cpp LIBS hl_db)
target_compile_definitions(db_bench PRIVATE HL_MARIADB_ENV_FILE="${CMAKE_BINARY_DIR}/tests/mariadb/server.env")

# The household accounts read from 100 000 bookings and spoken, against the tests' private MariaDB
# server (see db.cmake for starting it by hand).
hl_add_bench(accounts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/accounts_bench.cpp LIBS hl_accounts)
target_compile_definitions(accounts_bench PRIVATE
    HL_MARIADB_ENV_FILE="${CMAKE_BINARY_DIR}/tests/mariadb/server.env"
    HL_PROGRAM_DIR="${HL_PROGRAM_DIR}")

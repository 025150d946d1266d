# The resident portal read from 100 000 logins and spoken, against the tests' private MariaDB
# server (see db.cmake for starting it by hand).
hl_add_bench(portal_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/portal_bench.cpp LIBS hl_portal)
target_compile_definitions(portal_bench PRIVATE
    HL_MARIADB_ENV_FILE="${CMAKE_BINARY_DIR}/tests/mariadb/server.env"
    HL_PROGRAM_DIR="${HL_PROGRAM_DIR}")

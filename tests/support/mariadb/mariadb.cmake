# The private MariaDB server of the tests, as a CTest fixture named "mariadb": the test
# "mariadb_start" starts it before the first test that requires the fixture, "mariadb_stop" stops
# it after the last. A test program that uses it:
#
#   include(${CMAKE_SOURCE_DIR}/tests/support/mariadb/mariadb.cmake)
#   hl_add_test(x_tests SOURCES ... LIBS ... PROPERTIES FIXTURES_REQUIRED mariadb)
#   hl_use_mariadb(x_tests)     # then ReadTestServer() of mariadb_server.h
include_guard(GLOBAL)

set(HL_MARIADB_DIR ${CMAKE_BINARY_DIR}/tests/mariadb)
set(HL_MARIADB_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME mariadb_start COMMAND bash ${HL_MARIADB_SCRIPTS}/start.sh ${HL_MARIADB_DIR})
set_tests_properties(mariadb_start PROPERTIES FIXTURES_SETUP mariadb TIMEOUT 90)
add_test(NAME mariadb_stop COMMAND bash ${HL_MARIADB_SCRIPTS}/stop.sh ${HL_MARIADB_DIR})
set_tests_properties(mariadb_stop PROPERTIES FIXTURES_CLEANUP mariadb TIMEOUT 60)

# The program finds the server's values in the file the fixture writes (or in the file that the
# environment variable HL_MARIADB_ENV names).
# (Only global values here: other folders call it after the guard above skipped this file.)
function(hl_use_mariadb target)
    target_compile_definitions(
        ${target} PRIVATE HL_MARIADB_ENV_FILE="${CMAKE_BINARY_DIR}/tests/mariadb/server.env")
endfunction()

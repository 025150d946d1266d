# The weather kind from the start of its reading to the phrase assembled: the station's database
# on the tests' private MariaDB (start it with tests/support/mariadb/start.sh FOLDER and set
# HL_MARIADB_ENV=FOLDER/server.env; by default it looks where the test fixture writes it), the
# forecast page's reader on pages of 100 kB to 10 MB, and the phrase from the default sound set.
hl_add_bench(weather_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/weather_bench.cpp LIBS hl_weather)
target_compile_definitions(weather_bench PRIVATE
    HL_MARIADB_ENV_FILE="${CMAKE_BINARY_DIR}/tests/mariadb/server.env"
    HL_SOUNDSET_DIR="${HL_PROGRAM_DIR}/Wav/acapela"
    HL_WEATHER_FIXTURES="${CMAKE_SOURCE_DIR}/tests/kinds/weather/fixtures")

# The demo's start: `hlasovnik --demo KIND` to the kind's first drawn picture (MariaDB's start
# included for the database kinds), and the demo's database server alone. Needs an X server:
# run bench/demo_startup.sh.
if(TARGET hlasovnik_demo AND TARGET hlasovnik)
    hl_add_bench(demo_startup_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_startup_bench.cpp
        LIBS hl_demo_supervisor)
    target_compile_definitions(demo_startup_bench PRIVATE
        HL_PROGRAM="$<TARGET_FILE:hlasovnik>"
        HL_DEMO_DATABASE="${HL_PROGRAM_DIR}/demo/mariadb")
    add_dependencies(demo_startup_bench hlasovnik hlasovnik_demo tv_prohlizec letak_prohlizec)
endif()

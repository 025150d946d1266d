# Start-up of the program: `hlasovnik HODINY` to its first painted frame against a minimal
# frameless Qt window that draws a circle, in the same run, and the time to the first phrase for
# HODINY and for MHD against the sample portal on a loopback port. Needs an X server: run
# bench/startup.sh.
find_package(X11)
if(X11_FOUND AND X11_Xext_FOUND AND TARGET hlasovnik AND TARGET hl_demo_supervisor)
    add_executable(startup_minimal_window ${CMAKE_CURRENT_LIST_DIR}/startup_minimal_window.cpp)
    target_link_libraries(startup_minimal_window PRIVATE hl_options Qt6::Widgets)
    hl_add_bench(startup_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/window/x11_windows.cpp
        LIBS X11::X11 X11::Xext hl_demo_supervisor hl_demo_sites)
    target_compile_definitions(startup_bench PRIVATE
        HL_PROGRAM="$<TARGET_FILE:hlasovnik>"
        HL_MINIMAL_WINDOW="$<TARGET_FILE:startup_minimal_window>")
    add_dependencies(startup_bench hlasovnik startup_minimal_window)
endif()

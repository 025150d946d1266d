# Reading a journey planner page of 50 connections of 10 stops each.
hl_add_bench(journeys_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/journeys_bench.cpp LIBS hl_journeys)

# Assembling phrases from the generated default sound set.
hl_add_bench(phrase_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/phrase_bench.cpp LIBS hl_speech)
target_compile_definitions(phrase_bench PRIVATE HL_SOUNDSET_DIR="${HL_PROGRAM_DIR}/Wav/acapela")
if(TARGET hl_soundset)
    add_dependencies(phrase_bench hl_soundset)
endif()

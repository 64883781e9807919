cs_bench(bench_input SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/input_bench.cpp LIBS engine_input)

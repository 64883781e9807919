cs_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp LIBS engine_render engine_platform)

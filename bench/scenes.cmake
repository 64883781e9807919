cs_bench(bench_scenes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_drive_bench.cpp LIBS game_scenes)

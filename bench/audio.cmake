cs_bench(bench_audio SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio_bench.cpp LIBS engine_audio)

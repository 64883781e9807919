if(TARGET game_vehicle)
  cs_bench(bench_vehicle SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vehicle_bench.cpp LIBS game_vehicle PkgConfig::BULLET)
endif()

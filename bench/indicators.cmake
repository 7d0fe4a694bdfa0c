# Benchmarks of the indicators at the scale of a 1920 × 1080 full screen: one step of the end-of-test
# animation, one frame of the grade animation, and composing the whole diagram.
if(ZV_GUI)
    if(COMMAND zv_add_bench)
        zv_add_bench(indicators ${CMAKE_CURRENT_LIST_DIR}/indicators_bench.cpp LIBS zevirud_draw)
    else()
        find_package(benchmark REQUIRED)
        add_executable(bench_indicators ${CMAKE_CURRENT_LIST_DIR}/indicators_bench.cpp)
        target_link_libraries(bench_indicators PRIVATE zevirud_draw benchmark::benchmark zv_options)
    endif()
endif()

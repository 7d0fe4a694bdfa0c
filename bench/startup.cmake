# Start-up and memory of the program against an empty Qt Widgets window (scripts/bench-startup.sh runs
# them). Both programs carry the same probe, which reports the first painted frame and quits.
if(ZV_GUI)
    add_executable(startup_empty_window startup/empty_window.cpp startup/first_frame_probe.cpp)
    target_link_libraries(startup_empty_window PRIVATE Qt6::Widgets zv_options)
    # The program's own entry, unchanged, with the probe linked in beside it.
    add_executable(startup_zevirud ${PROJECT_SOURCE_DIR}/src/shell/main.cpp startup/first_frame_probe.cpp)
    target_link_libraries(startup_zevirud PRIVATE zevirud_ui)
endif()

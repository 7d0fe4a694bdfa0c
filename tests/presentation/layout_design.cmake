zv_add_test(screen_layout_test ${CMAKE_CURRENT_LIST_DIR}/screen_layout_test.cpp LIBS zevirud_core)
zv_add_test(design_settings_test ${CMAKE_CURRENT_LIST_DIR}/design_settings_test.cpp LIBS zevirud_core)
if(ZV_GUI)
    find_package(nlohmann_json 3 REQUIRED)
    zv_add_test(design_draw_test
        ${CMAKE_CURRENT_LIST_DIR}/threefold_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/pattern_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_library_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/apply_design_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/design_tool_test.cpp
        LIBS zevirud_draw nlohmann_json::nlohmann_json QT)
    add_dependencies(design_draw_test zevirud-tool)
endif()

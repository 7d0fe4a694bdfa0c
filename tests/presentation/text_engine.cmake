zv_add_test(text_layout_test ${CMAKE_CURRENT_LIST_DIR}/text_layout_test.cpp LIBS zevirud_core)
if(ZV_GUI)
    find_package(nlohmann_json 3 REQUIRED)
    zv_add_test(text_box_test ${CMAKE_CURRENT_LIST_DIR}/text_box_test.cpp
                LIBS zevirud_draw nlohmann_json::nlohmann_json QT)
    add_dependencies(text_box_test zevirud-tool)
endif()

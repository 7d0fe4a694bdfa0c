if(ZV_GUI)
    find_package(nlohmann_json 3 REQUIRED)
    zv_add_test(answer_windows_test ${CMAKE_CURRENT_LIST_DIR}/answer_windows_test.cpp
                LIBS zevirud_draw nlohmann_json::nlohmann_json QT)
    add_dependencies(answer_windows_test zevirud-tool)
endif()

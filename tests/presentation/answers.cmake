if(ZV_GUI)
    zv_add_test(answer_windows_test ${CMAKE_CURRENT_LIST_DIR}/answer_windows_test.cpp LIBS zevirud_draw QT)
endif()

zv_add_test(screen_layout_test ${CMAKE_CURRENT_LIST_DIR}/screen_layout_test.cpp LIBS zevirud_core)
if(ZV_GUI)
    zv_add_test(design_draw_test ${CMAKE_CURRENT_LIST_DIR}/threefold_test.cpp LIBS zevirud_draw QT)
endif()

# The flower diagram, the mode icons, the clock and the grade: logic without Qt, pictures at chosen pixels.
zv_add_test(indicators_test
    ${CMAKE_CURRENT_LIST_DIR}/flower_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flower_diagram_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flower_animation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clock_face_test.cpp
    LIBS zevirud_core)
if(ZV_GUI)
    zv_add_test(indicators_draw_test
        ${CMAKE_CURRENT_LIST_DIR}/flower_render_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/clock_render_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/flower_panel_test.cpp
        LIBS zevirud_draw QT)
    zv_add_test(diagram_tool_test ${CMAKE_CURRENT_LIST_DIR}/diagram_tool_test.cpp LIBS zevirud_draw QT)
    add_dependencies(diagram_tool_test zevirud-tool)
endif()

# The flower diagram, the mode icons, the clock, the score and the grade: their logic in core, their
# pictures in draw.
target_sources(zevirud_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clock_face.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flower_diagram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flower_end_animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flower_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grade_animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mode_icon_shape.cpp
)
if(ZV_GUI)
    target_sources(zevirud_draw PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/clock_panel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/clock_render.cpp
        ${CMAKE_CURRENT_LIST_DIR}/flower_panel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/flower_render.cpp
        ${CMAKE_CURRENT_LIST_DIR}/grade_render.cpp
        ${CMAKE_CURRENT_LIST_DIR}/mode_icon_render.cpp
    )
endif()

# The task-text layout engine: the markup and layout rules in the core, painting and the slots in draw.
target_sources(zevirud_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/text_markup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
)
if(ZV_GUI)
    target_sources(zevirud_draw PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/text_painter.cpp
        ${CMAKE_CURRENT_LIST_DIR}/text_box.cpp
    )
endif()

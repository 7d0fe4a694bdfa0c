# Screen layout and scaling, the design settings and their file, colour themes, patterns, the picture
# library, the design's backgrounds and the shared threefold drawing helper.
target_sources(zevirud_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/design_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/design_theme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_layout.cpp
)
if(ZV_GUI)
    target_sources(zevirud_draw PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/apply_design.cpp
        ${CMAKE_CURRENT_LIST_DIR}/pattern.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_art.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_library.cpp
        ${CMAKE_CURRENT_LIST_DIR}/threefold.cpp
    )
endif()

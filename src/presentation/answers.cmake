# The answer windows of the test window: the options laid out at one common size, their backdrops,
# outlines and tints.
if(ZV_GUI)
    target_sources(zevirud_draw PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/answer_windows.cpp
    )
endif()

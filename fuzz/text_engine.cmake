# The task-text layout engine, fed arbitrary bytes as text, box size, maximum size, bold and gap texts.
zv_add_fuzzer(text_engine ${CMAKE_CURRENT_LIST_DIR}/text_engine_fuzzer.cpp)

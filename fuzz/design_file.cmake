# The design file reader and writer (src/presentation/design_settings).
zv_add_fuzzer(design_file design_file_fuzzer.cpp)

# The interactive result file reader (src/results).
zv_add_fuzzer(result_file result_file_fuzzer.cpp)

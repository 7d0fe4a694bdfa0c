#include "results/result_file_output.h"

#include <gtest/gtest.h>

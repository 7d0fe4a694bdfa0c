#include "results/result_file.h"

#include <gtest/gtest.h>

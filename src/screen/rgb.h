#pragma once

namespace zv {

// A colour as the program names them: red, green and blue, each 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

} // namespace zv

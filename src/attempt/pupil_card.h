#pragma once

#include <string>

namespace zv {

// The pupil's registration card as filled in before a test that asks for it. Texts are Windows-1251.
struct PupilCard {
    std::string name;
    int classNumber = 0;
    std::string classLetter;

    bool registered() const { return !name.empty(); }
    void clear() { *this = PupilCard{}; }
};

} // namespace zv

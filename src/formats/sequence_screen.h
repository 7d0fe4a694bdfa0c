#pragma once

namespace zv {

// What the sequence format shows besides its windows: the position numbers at the left of the windows.
class SequenceScreen {
public:
    virtual ~SequenceScreen() = default;

    // The numbers "1" to "count" level with the tops of the windows, in the sequence's own look.
    virtual void showPositionNumbers(int count) = 0;
};

} // namespace zv

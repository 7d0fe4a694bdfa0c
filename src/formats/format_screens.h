#pragma once

namespace zv {

class CompletionScreen;
class DirectInputScreen;
class MatchingScreen;
class RestorationScreen;
class SequenceScreen;

// The screens of the formats whose answer area holds more than answer windows: controls beside the
// windows, a window of their own. The session hands them to the formats with every event; a front end
// that shows none of them (or not this one) leaves it null, and the format then only judges.
struct FormatScreens {
    MatchingScreen* matching = nullptr;
    SequenceScreen* sequence = nullptr;
    CompletionScreen* completion = nullptr;
    RestorationScreen* restoration = nullptr;
    DirectInputScreen* directInput = nullptr;
};

} // namespace zv

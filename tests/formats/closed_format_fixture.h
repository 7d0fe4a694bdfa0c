#pragma once

#include "session/session_fixture.h"
#include "support/recording_format_screens.h"

#include "formats/completion_format.h"
#include "formats/matching_format.h"
#include "formats/sequence_format.h"

#include <string>

namespace zv::testing {

// A matching task of `concepts` concepts. Counterpart "part X" has the file letter X; concept c belongs
// with file letter 'A' + c - 1, and the extra counterpart (or the placeholder "--") is the last one of the
// file. `display` gives the file letters in the order the counterparts window shows them.
inline Task matchingTask(int concepts, const std::string& display, bool placeholder = false) {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::Matching);
    t.text = "match";
    t.count = concepts + 1;
    t.elementCount = concepts;
    t.noExtraRight = placeholder;
    for (int c = 1; c <= concepts; ++c) {
        t.options[c] = "concept " + std::to_string(c);
        t.letters[c] = static_cast<char>('a' + c - 1);
        t.correct[c] = std::string("part ") + static_cast<char>('A' + c - 1);
    }
    for (int r = 1; r <= static_cast<int>(display.size()); ++r) {
        const char file = display[static_cast<std::size_t>(r - 1)];
        const bool extra = file == 'A' + concepts;
        t.rightItems[r] = extra && placeholder ? std::string("--") : std::string("part ") + file;
        t.rightLetters[r] = file;
    }
    t.correct[concepts + 1] =
        t.rightItems[static_cast<int>(display.find(static_cast<char>('A' + concepts))) + 1];
    return t;
}

// A sequence task of n items "item 1" ... shown shifted by one place, so that none stands in its own.
inline Task sequenceTask(int n) {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::Sequence);
    t.text = "order";
    t.count = n;
    t.elementCount = n;
    for (int k = 1; k <= n; ++k) {
        const int item = k % n + 1;
        t.options[k] = "item " + std::to_string(item);
        t.letters[k] = static_cast<char>('A' + item - 1);
        t.correct[k] = "item " + std::to_string(k);
    }
    return t;
}

// A completion text with two gaps, three choices each; the right choice is listed second in gap 1 and
// first in gap 2 ("A" marks it in the letters).
inline Task completionTask() {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::Completion);
    t.text = "complete";
    t.count = 1;
    t.options[1] = "Water \x8B at 100 degrees and \x8B at 0.";
    t.gapCount = 2;
    t.choicesPerGap = 3;
    t.elementCount = 2;
    const char* gap1[] = {"freezes", "boils", "melts"};
    const char gap1Letters[] = {'B', 'A', 'C'};
    const char* gap2[] = {"freezes", "boils", "burns"};
    const char gap2Letters[] = {'A', 'C', 'B'};
    for (int j = 1; j <= 3; ++j) {
        t.variants[j][1] = gap1[j - 1];
        t.variantLetters[j][1] = gap1Letters[j - 1];
        t.variants[j][2] = gap2[j - 1];
        t.variantLetters[j][2] = gap2Letters[j - 1];
    }
    t.correct[1] = "boils";
    t.correct[2] = "freezes";
    return t;
}

// The session fixture with the formats' controls recorded.
class ClosedFormatFixture : public SessionFixture {
protected:
    void SetUp() override {
        session.setFormatScreens(controls.all());
        controls.completion.gapsInText = 2;
    }

    // A test of one task (`task`) followed by a single-choice task, in `mode`.
    void makeTestOf(const Task& task, WorkMode mode, bool delay = false) {
        makeTest(mode, 2);
        test.tasks[1] = task;
        test.settings.delay = delay;
    }

    bool letter(int c, int row) {
        const bool accepted = session.chooseLetter(c, row);
        settle();
        return accepted;
    }
    bool field(int k, const std::string& text) {
        const bool accepted = session.chooseFieldText(k, text);
        settle();
        return accepted;
    }
    const TaskOutcome& first() const { return session.outcomes[1]; }

    RecordingFormatScreens controls;
};

} // namespace zv::testing

/*
 * Screens for three task formats that draw nothing and keep what they were asked to show in public
 * fields, where a test reads it back. Most fields hold the latest request only, while
 * counterpartsShown counts calls. RecordingFormatScreens owns one screen of each kind and hands
 * them out together as pointers.
 */
#pragma once

#include "formats/completion_screen.h"
#include "formats/format_screens.h"
#include "formats/matching_screen.h"
#include "formats/sequence_screen.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zv::testing {

// The controls of the matching, sequence and completion formats, remembered instead of shown.
class RecordingMatchingScreen : public MatchingScreen {
public:
    struct Selector {
        int row = 0;
        Rgb colour;
        bool lowered = false;
    };

    void showCounterparts(const Task& task, int r, bool unroll) override {
        counterparts.clear();
        // rightItems is read from 1 to r but the copy starts at 0, so item 1 lands in
        // counterparts[0].
        for (int i = 1; i <= r; ++i)
            counterparts.push_back(task.rightItems[i]);
        unrolled = unroll;
        ++counterpartsShown;
    }
    void underlineCounterparts(const std::vector<int>& r) override { underlined = r; }
    void showSelectors(int concepts, int r, bool afterUnroll) override {
        // Every selector starts again at row 0, raised and in the control face colour; settings
        // from an earlier call are lost.
        selectors.assign(static_cast<std::size_t>(concepts), Selector{0, kControlFace, false});
        rows = r;
        facesAfterUnroll = afterUnroll;
    }
    void setSelector(int c, int row, Rgb colour, bool lowered) override {
        // Selectors are numbered from 1. A c of 0, or one beyond the count given to showSelectors,
        // makes at() throw.
        selectors.at(static_cast<std::size_t>(c - 1)) = Selector{row, colour, lowered};
    }
    void enableSelectorArrows(bool enabled) override { arrowsEnabled = enabled; }

    const Selector& selector(int c) const { return selectors.at(static_cast<std::size_t>(c - 1)); }

    std::vector<std::string> counterparts;
    std::vector<int> underlined;
    std::vector<Selector> selectors;
    int rows = 0;
    int counterpartsShown = 0;
    bool unrolled = false;
    bool facesAfterUnroll = false;
    bool arrowsEnabled = false;
};

class RecordingSequenceScreen : public SequenceScreen {
public:
    void showPositionNumbers(int count) override { numbers = count; }
    int numbers = 0;
};

class RecordingCompletionScreen : public CompletionScreen {
public:
    struct Field {
        std::vector<std::string> choices;
        std::string text;
        Rgb colour;
    };

    int showFields(const std::vector<CompletionField>& all) override {
        fields.clear();
        // Only fields numbered up to gapsInText are kept: with gapsInText at 2, fields 1, 2 and 3
        // leave 1 and 2, and 2 is returned. A test sets gapsInText beforehand, since at the
        // default 0 fields 1 and up are all dropped.
        for (const CompletionField& f : all)
            if (f.field <= gapsInText)
                fields[f.field] = Field{f.choices, {}, kControlFace};
        return gapsInText;
    }
    void setFieldText(int field, const std::string& text, Rgb colour) override {
        fields[field].text = text;
        fields[field].colour = colour;
    }
    void setFieldColour(int field, Rgb colour) override { fields[field].colour = colour; }
    void enableFields(bool enabled) override { fieldsEnabled = enabled; }

    int gapsInText = 0; // what the layout would report for the text on screen
    std::map<int, Field> fields;
    bool fieldsEnabled = false;
};

struct RecordingFormatScreens {
    RecordingMatchingScreen matching;
    RecordingSequenceScreen sequence;
    RecordingCompletionScreen completion;
    // The pointers lead into this object, so it must outlive whatever uses the result.
    FormatScreens all() { return FormatScreens{&matching, &sequence, &completion}; }
};

} // namespace zv::testing

#pragma once

#include <string>
#include <vector>

namespace zv {

// A test.txt as it stands in the file, before the reader rearranges anything: the tasks in file order
// with their key lines. This is what test editors (and zevirud-tool write) produce. Texts are
// Windows-1251 bytes in the markup of the text layout engine.

struct FileAnswer {
    std::string plain; // the accepted answer as the reader decodes it, "_" standing for a blank
    std::string key;   // the key line; empty to have the writer choose one
};

struct FileField {
    std::string prompt;
    std::vector<FileAnswer> answers;
};

struct FileGap {
    int correct = 1;                  // the number of the correct choice, 1 to the number of choices
    std::vector<std::string> choices; // in file order, "_" standing for a blank
};

struct FileTask {
    unsigned char format = 0; // TaskFormat code
    std::string text;         // the question line

    // SingleChoice, MultipleChoice, MultipleChoiceCounted, Sequence: options or items in file order;
    // Matching: the left entries.
    std::vector<std::string> options;
    int correctOption = 1; // SingleChoice: the number of the correct option
    // MultipleChoice(Counted): the number of correct options K; Sequence: the first byte of the key line.
    int keyCount = 1;
    // MultipleChoice(Counted): the rank of each option (1 to K for the correct ones); Sequence: the
    // position of each item; Matching: the place of each right line (1 to L, L + 1 for the extra one).
    std::vector<int> key;
    std::vector<std::string> rightLines; // Matching: the L + 1 right lines ("--" for no extra entry)

    std::vector<FileField> fields; // DirectInput: 1 to 3 fields

    int count = 0;        // Restoration, Completion: the number on the first line
    std::string grid;     // Restoration: the grid line
    std::string keyboard; // Restoration: the symbol-keyboard line

    std::string secondText;    // Completion: the text drawn below the question
    int choicesPerGap = 0;     // Completion: the same for every gap
    std::vector<FileGap> gaps; // Completion
};

struct TestFile {
    std::string title;
    std::vector<FileTask> tasks;
};

} // namespace zv

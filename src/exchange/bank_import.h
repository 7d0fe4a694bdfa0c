#pragma once

#include "content/test_file.h"
#include "exchange/question_bank.h"

#include <string>
#include <vector>

namespace zv {

// A question bank made into tests. What test.txt cannot hold is never dropped silently: every question
// that was refused, cut or changed gets a note.

inline constexpr int kMaxImportedTasks = 50;

struct ImportOptions {
    std::string title;  // UTF-8; "Імпортований тест" when empty
    bool split = false; // more than 50 questions: several tests of up to 50 instead of a refusal
};

struct ImportNote {
    std::string question; // the question's name (UTF-8)
    int line = 0;
    std::string what;    // what was done (English, for the command line)
    bool leftOut = true; // something of the question is not in the test
};

struct ImportedPicture {
    std::string fileName; // a safe name of our own, for the test folder
    std::string bytes;
};

struct ImportedTest {
    TestFile file;
    std::vector<ImportedPicture> pictures;
};

struct ImportResult {
    std::vector<ImportedTest> tests; // empty: nothing to write
    std::vector<ImportNote> notes;
    std::string error; // why nothing can be written (e.g. too many questions without `split`)
    bool anythingLeftOut() const;
};

ImportResult importBank(const std::vector<BankQuestion>& questions, const ImportOptions& options);

} // namespace zv

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A question bank as the teacher's other systems keep it (Moodle XML, GIFT, Aiken), read into one
// neutral form before it becomes a test. Texts here are UTF-8; question and answer texts are HTML when
// `html` is set (Moodle's usual format, GIFT's [html]) and plain text otherwise.

enum class BankFormat { Moodle, Gift, Aiken };

enum class BankKind {
    Choice,      // one or more right answers among options
    TrueFalse,   // a statement that is right or wrong
    ShortAnswer, // typed answers; every answer with full credit is accepted
    Numerical,   // a typed number
    Matching,    // pairs of a left entry and its counterpart
    Ordering,    // items to be put in their right order
    Cloze,       // a text with gaps, each a choice
    Unsupported, // a kind the test file has no form for (essay, description, calculated, ...)
};

// An answer and its share of the credit (100 full, 0 none; negative for a penalty).
struct BankAnswer {
    std::string text;
    double fraction = 0;
    bool hasFeedback = false;
    double tolerance = 0; // Numerical: the accepted error around the answer
    bool range = false;   // Numerical: the answer was a range "min..max"
};

struct BankPair {
    std::string left; // empty: a distractor counterpart
    std::string right;
};

struct BankGap {
    std::vector<BankAnswer> choices;
    bool choice = true; // false: a gap the test file cannot hold (a typed or numeric gap)
};

// A picture carried inside the bank (Moodle embeds them as base64).
struct BankPicture {
    std::string name;  // as the bank names it
    std::string bytes; // the file's bytes
};

struct BankQuestion {
    std::string name; // the bank's own name of the question, or its first words
    int line = 0;     // where the question starts in the file (1-based)
    BankKind kind = BankKind::Unsupported;
    std::string kindName; // the bank's own name of the kind, for the report
    bool html = false;
    std::string text; // the question; for Cloze the text with its gaps
    std::vector<BankAnswer> answers;
    bool single = true; // Choice: only one answer may be chosen
    bool truth = true;  // TrueFalse: the statement is right
    std::vector<BankPair> pairs;
    std::vector<BankGap> gaps; // Cloze: in text order; the text holds the gap marker U+2039 for each
    std::vector<BankPicture> pictures;
    bool hasFeedback = false; // general or per-answer feedback was given
};

struct BankReadResult {
    std::vector<BankQuestion> questions;
    std::string error; // empty when the file was read; otherwise the reason, naming the line
    bool ok() const { return error.empty(); }
};

// The format of a bank from its content: XML with a <quiz> root is Moodle, a file whose questions end
// in "ANSWER:" lines is Aiken, anything with answers in braces is GIFT. nullopt when none fits.
std::optional<BankFormat> detectBankFormat(std::string_view content);

BankReadResult readMoodleXml(std::string_view content);
BankReadResult readGift(std::string_view content);
BankReadResult readAiken(std::string_view content);
BankReadResult readBank(std::string_view content, BankFormat format);

// The content without a UTF-8 byte order mark, with CR LF and CR line ends made LF.
std::string normalizeLineEnds(std::string_view content);

} // namespace zv

/*
 * Turns questions read from a bank into tasks and gathers the tasks into tests. importBank makes a
 * QuestionImport for each question; its run picks the conversion for the question's kind, tries
 * the finished task on the test writer and hands over its pictures on success. Refusals and losses
 * are reported through one shared list of notes, so a question that cannot be converted does not
 * stop the others. Once the questions are through, importBank checks the number of tasks against
 * the limit of a test and deals them out in order.
 */
#include "exchange/bank_import.h"

#include "content/test_model.h"
#include "content/test_writer.h"
#include "exchange/html_markup.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zv {

namespace {

constexpr int kMaxOptions = 7;     // answer windows of a choice or sequence task
constexpr int kMaxLeft = 8;        // left entries of a matching task
constexpr int kMaxAnswers = 13;    // accepted answers of an input field
constexpr int kMaxGaps = 10;       // gaps of a completion text
constexpr int kMaxGapChoices = 12; // choices of a gap
const char* const kTrue = "Правильно";
const char* const kFalse = "Неправильно";
const char* const kClozePrompt = "Оберіть пропущені слова.";

// Turns one bank question into a task, taking notes of what it loses.
class QuestionImport {
public:
    // Keeps references to the question and to the note list, so both must outlive the object. The
    // task number serves to name the pictures.
    QuestionImport(const BankQuestion& q, int taskNumber, std::vector<ImportNote>& notes)
        : q_(q), taskNumber_(taskNumber), notes_(notes) {}

    std::optional<FileTask> run(std::vector<ImportedPicture>& pictures);

private:
    // The calls in this class leave leftOut at true, so a single note from here makes
    // ImportResult::anythingLeftOut answer true.
    void note(const std::string& what, bool leftOut = true) {
        notes_.push_back({q_.name, q_.line, what, leftOut});
    }
    // Made to be returned straight from a conversion: the reason becomes a note and the empty
    // optional tells run to drop the question. Notes taken earlier for the same question stay in
    // the list.
    std::optional<FileTask> refuse(const std::string& why) {
        note("not imported: " + why);
        return std::nullopt;
    }
    // A text of the question in the markup, as Windows-1251; a text that is only a picture of the bank
    // becomes the picture's file name.
    std::string text(const std::string& source, std::vector<ImportedPicture>& pictures);
    std::string plainAnswer(const std::string& source);
    std::optional<FileTask> choice(std::vector<ImportedPicture>& pictures);
    std::optional<FileTask> input(std::vector<ImportedPicture>& pictures);
    std::optional<FileTask> matching(std::vector<ImportedPicture>& pictures);
    std::optional<FileTask> ordering(std::vector<ImportedPicture>& pictures);
    std::optional<FileTask> cloze(std::vector<ImportedPicture>& pictures);

    const BankQuestion& q_;
    int taskNumber_;
    std::vector<ImportNote>& notes_;
    // Runs on across the texts of the question, so two options with a picture each get different
    // names, such as Q3-1.png and Q3-2.png.
    int pictureCount_ = 0;
};

std::string lowerAscii(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The part after the last dot, in lower case: "Map.PNG" gives "png". A name without a dot gives an
// empty string, which `text` treats as a kind that cannot be shown.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lowerAscii(name.substr(dot + 1));
}

// The markup step yields the words and the names of the pictures. A picture is taken when it is
// the sole one and there are no words; its new file name then stands in for the words and goes
// through the same conversion to Windows-1251.
std::string QuestionImport::text(const std::string& source, std::vector<ImportedPicture>& pictures) {
    const MarkupText markup = q_.html ? htmlToMarkup(source) : plainToMarkup(source);
    std::string words = markup.text;
    for (const std::string& name : markup.pictures) {
        const auto found = std::find_if(q_.pictures.begin(), q_.pictures.end(),
                                        [&](const BankPicture& p) { return p.name == name; });
        const std::string ext = extensionOf(name);
        const bool readable = ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "bmp";
        if (found == q_.pictures.end()) {
            note("picture \"" + name + "\" is not in the file and is left out");
            continue;
        }
        if (!readable) {
            note("picture \"" + name + "\" is of a kind the program does not show and is left out");
            continue;
        }
        // The count is needed besides the test for words: with two pictures and no words, `words`
        // is still empty at the first one, which would otherwise be taken. As it is, both are left
        // out.
        if (!words.empty() || markup.pictures.size() > 1) {
            note("picture \"" + name + "\" is left out: a text shows either words or one picture");
            continue;
        }
        // Our own name, so that nothing of the bank decides where a file goes.
        ImportedPicture picture;
        picture.fileName =
            "Q" + std::to_string(taskNumber_) + "-" + std::to_string(++pictureCount_) + "." + ext;
        picture.bytes = found->bytes;
        pictures.push_back(picture);
        words = picture.fileName;
    }
    std::vector<std::string> missing;
    std::string bytes = markupToCp1251(words, &missing);
    for (const std::string& ch : missing)
        note("the character \"" + ch + "\" has no Windows-1251 form and is written as \"?\"");
    return bytes;
}

// An accepted answer or a gap's choice: plain text without markup, blanks as "_".
std::string QuestionImport::plainAnswer(const std::string& source) {
    const MarkupText markup = q_.html ? htmlToMarkup(source) : plainToMarkup(source);
    std::vector<std::string> missing;
    std::string bytes = markupToCp1251(markup.text, &missing);
    for (const std::string& ch : missing)
        note("the character \"" + ch + "\" has no Windows-1251 form and is written as \"?\"");
    // "New York" is stored as "New_York".
    std::replace(bytes.begin(), bytes.end(), ' ', '_');
    return bytes;
}

// Covers three forms that fill the key differently: true/false and one right answer set
// correctOption, counted from 1, while several right answers give a rank to each option and set
// keyCount. A refusal may come after some texts are converted; run then throws their pictures
// away.
std::optional<FileTask> QuestionImport::choice(std::vector<ImportedPicture>& pictures) {
    FileTask t;
    t.text = text(q_.text, pictures);
    std::vector<BankAnswer> answers = q_.answers;
    if (q_.kind == BankKind::TrueFalse) {
        // The two options are words of our own, not of the bank.
        t.options = {utf8ToCp1251(kTrue), utf8ToCp1251(kFalse)};
        t.format = static_cast<unsigned char>(TaskFormat::SingleChoice);
        // Follows the order in which the two words were put into the options above: 1 is true, 2
        // is false.
        t.correctOption = q_.truth ? 1 : 2;
        return t;
    }
    if (answers.empty())
        return refuse("a choice question without options");
    if (int(answers.size()) > kMaxOptions)
        return refuse("more than " + std::to_string(kMaxOptions) + " options");
    bool partial = false;
    // A negative share counts as partial too: 100, 0 and -25 set the flag although a single option
    // gives credit.
    for (const BankAnswer& a : answers) {
        t.options.push_back(text(a.text, pictures));
        partial = partial || (a.fraction != 0 && a.fraction != 100);
    }
    if (q_.single) {
        // Of equal fractions the first wins, as max_element returns the earliest: 50, 50 and 0
        // give option 1. The list is not empty after the refusal above, so `best` can be
        // dereferenced.
        const auto best =
            std::max_element(answers.begin(), answers.end(), [](const BankAnswer& a, const BankAnswer& b) {
                return a.fraction < b.fraction;
            });
        if (best->fraction <= 0)
            return refuse("no option is right");
        t.format = static_cast<unsigned char>(TaskFormat::SingleChoice);
        t.correctOption = int(best - answers.begin()) + 1;
        if (partial)
            note("partial credit is not kept: only option " + std::to_string(t.correctOption) +
                 " counts as right");
        return t;
    }
    // Several right answers: each option is right or wrong; ranks 1..K for the right ones.
    std::vector<int> ranks(answers.size(), 0);
    int rank = 0;
    // Right options are ranked in the order they are listed and the wrong ones carry on from
    // there, so the key is a permutation of 1..n. Fractions 50, -50, 50 give ranks 1, 0, 2, then
    // keyCount 2 and the key 1, 3, 2.
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i].fraction > 0)
            ranks[i] = ++rank;
    if (rank == 0)
        return refuse("no option is right");
    // Must be taken before the loop below, which goes on counting with the same variable up to the
    // number of options.
    t.keyCount = rank;
    for (int& r : ranks)
        if (r == 0)
            r = ++rank;
    t.key = ranks;
    t.format = static_cast<unsigned char>(TaskFormat::MultipleChoice);
    if (partial)
        note("partial credit is not kept: every option with credit counts as right, the others as wrong");
    return t;
}

// Gathers the accepted answers into one field. An answer with less than full credit and a range
// are passed over, and if nothing remains the question is refused.
std::optional<FileTask> QuestionImport::input(std::vector<ImportedPicture>& pictures) {
    FileTask t;
    t.format = static_cast<unsigned char>(TaskFormat::DirectInput);
    t.text = text(q_.text, pictures);
    std::vector<std::string> accepted;
    // Keeps the first occurrence and the order, so a duplicate does not use up one of the limited
    // places.
    auto accept = [&](const std::string& a) {
        if (std::find(accepted.begin(), accepted.end(), a) == accepted.end())
            accepted.push_back(a);
    };
    for (const BankAnswer& a : q_.answers) {
        if (a.fraction < 100) {
            if (a.fraction > 0)
                note("the answer \"" + a.text + "\" with partial credit is left out");
            continue;
        }
        if (a.range) {
            note("the range \"" + a.text + "\" cannot be typed as one answer and is left out");
            continue;
        }
        if (a.tolerance != 0)
            note("the tolerance of \"" + a.text + "\" is not kept: only the number as written is accepted");
        if (q_.kind == BankKind::ShortAnswer && a.text.find('*') != std::string::npos)
            note("\"*\" in \"" + a.text + "\" is taken as the character itself, not as a wildcard");
        const std::string typed = plainAnswer(a.text);
        accept(typed);
        // A number is accepted with a decimal comma too, as pupils here write it.
        if (q_.kind == BankKind::Numerical && typed.find('.') != std::string::npos) {
            // The form with a point went in just before, so "3.14" yields "3.14" and then "3,14",
            // while "5" goes in once.
            std::string comma = typed;
            std::replace(comma.begin(), comma.end(), '.', ',');
            accept(comma);
        }
    }
    if (accepted.empty())
        return refuse("no answer with full credit");
    // Checked after the comma forms are in, so they count as well: seven different decimal numbers
    // make 14 entries, and the comma form of the seventh is cut.
    if (int(accepted.size()) > kMaxAnswers) {
        note("only the first " + std::to_string(kMaxAnswers) + " accepted answers are kept");
        accepted.resize(kMaxAnswers);
    }
    FileField field;
    for (const std::string& a : accepted)
        field.answers.push_back({a, ""});
    t.fields.push_back(field);
    return t;
}

// The pairs arrive already matched, so options and rightLines must grow in step: entry i on the
// left belongs to line i on the right. A counterpart without a left side is held back in `extra`
// until the pairs are in, as putting it between them would shift the lines after it.
std::optional<FileTask> QuestionImport::matching(std::vector<ImportedPicture>& pictures) {
    FileTask t;
    t.format = static_cast<unsigned char>(TaskFormat::Matching);
    t.text = text(q_.text, pictures);
    std::string extra;
    bool haveExtra = false;
    for (const BankPair& pair : q_.pairs) {
        // Tested on the source, before the markup is converted: an empty left side, or one of
        // blanks and line ends, marks a counterpart without a partner.
        const bool distractor = pair.left.find_first_not_of(" \t\r\n") == std::string::npos;
        if (distractor) {
            if (haveExtra) {
                note("the extra counterpart \"" + pair.right + "\" is left out: a task has one");
                continue;
            }
            extra = text(pair.right, pictures);
            haveExtra = true;
            continue;
        }
        t.options.push_back(text(pair.left, pictures));
        t.rightLines.push_back(text(pair.right, pictures));
    }
    if (t.options.empty())
        return refuse("a matching question without pairs");
    // Counts left entries alone, so eight pairs with an extra counterpart still pass.
    if (int(t.options.size()) > kMaxLeft)
        return refuse("more than " + std::to_string(kMaxLeft) + " pairs");
    // The right column is one line longer than the left, whether or not the bank gave an extra
    // counterpart. Three pairs make four right lines, the last being the extra one or "--", and
    // the key 1, 2, 3, 4.
    t.rightLines.push_back(haveExtra ? extra : std::string("--"));
    for (std::size_t i = 1; i <= t.rightLines.size(); ++i)
        t.key.push_back(int(i));
    return t;
}

// The items are taken as listed in their right order, so four of them get the key 1, 2, 3, 4.
// Their number is checked before their texts are converted, so a refusal for length brings no
// notes about single items.
std::optional<FileTask> QuestionImport::ordering(std::vector<ImportedPicture>& pictures) {
    FileTask t;
    t.format = static_cast<unsigned char>(TaskFormat::Sequence);
    t.text = text(q_.text, pictures);
    if (q_.answers.empty())
        return refuse("an ordering question without items");
    if (int(q_.answers.size()) > kMaxOptions)
        return refuse("more than " + std::to_string(kMaxOptions) + " items");
    for (const BankAnswer& a : q_.answers)
        t.options.push_back(text(a.text, pictures));
    t.keyCount = int(t.options.size());
    for (int i = 1; i <= t.keyCount; ++i)
        t.key.push_back(i);
    return t;
}

// The choices go into the gaps and the question's running text into secondText. One unsuitable gap
// refuses the whole question.
std::optional<FileTask> QuestionImport::cloze(std::vector<ImportedPicture>& pictures) {
    FileTask t;
    t.format = static_cast<unsigned char>(TaskFormat::Completion);
    t.text = kClozePrompt;
    if (q_.gaps.empty())
        return refuse("a text without gaps");
    if (int(q_.gaps.size()) > kMaxGaps)
        return refuse("more than " + std::to_string(kMaxGaps) + " gaps");
    for (const BankGap& gap : q_.gaps) {
        if (!gap.choice)
            return refuse("a gap that is typed, not chosen");
        if (gap.choices.empty() || int(gap.choices.size()) > kMaxGapChoices)
            return refuse("a gap with no choice or more than " + std::to_string(kMaxGapChoices));
        // The task stores one number of choices for its gaps, read from the first gap after the
        // loop, so the others must agree with it. Gaps with 3, 3 and 4 choices are refused at the
        // third.
        if (gap.choices.size() != q_.gaps.front().choices.size())
            return refuse("gaps with different numbers of choices");
        FileGap g;
        int best = -1;
        for (std::size_t i = 0; i < gap.choices.size(); ++i) {
            g.choices.push_back(plainAnswer(gap.choices[i].text));
            // The strict comparison keeps the first of equal choices: fractions 0, 100, 100 leave
            // `best` at 1, stored as 2 because `correct` counts from 1. The gap has at least one
            // choice here, so `best` is a valid index after the loop.
            if (best < 0 || gap.choices[i].fraction > gap.choices[std::size_t(best)].fraction)
                best = int(i);
            if (gap.choices[i].fraction != 0 && gap.choices[i].fraction != 100)
                note("partial credit in a gap is not kept: the best choice counts as right");
        }
        if (gap.choices[std::size_t(best)].fraction <= 0)
            return refuse("a gap whose choices are all wrong");
        g.correct = best + 1;
        t.gaps.push_back(g);
    }
    t.choicesPerGap = int(q_.gaps.front().choices.size());
    t.secondText = text(q_.text, pictures);
    return t;
}

// The conversions put their pictures into `own`, which joins the caller's list at the very end. A
// question refused at a later step thus leaves no picture behind, though its notes remain.
std::optional<FileTask> QuestionImport::run(std::vector<ImportedPicture>& pictures) {
    std::vector<ImportedPicture> own;
    std::optional<FileTask> task;
    switch (q_.kind) {
    case BankKind::Choice:
    case BankKind::TrueFalse:
        task = choice(own);
        break;
    case BankKind::ShortAnswer:
    case BankKind::Numerical:
        task = input(own);
        break;
    case BankKind::Matching:
        task = matching(own);
        break;
    case BankKind::Ordering:
        task = ordering(own);
        break;
    case BankKind::Cloze:
        task = cloze(own);
        break;
    case BankKind::Unsupported:
        return refuse("the question type \"" + q_.kindName + "\" has no task format");
    }
    if (!task)
        return task;
    // The writer's own rules (a line end in a text, a byte it cannot store, a text too long for its
    // field): a task it would refuse is refused here, alone, instead of failing the whole test.
    TestFile probe{"probe", {*task}};
    // The writer reports in Windows-1251 and the notes are UTF-8, hence the conversion below. The
    // bytes it makes are not kept; the probe holds a copy of the task, so the task itself stays as
    // it was.
    std::string error;
    if (!testFileBytes(probe, &error))
        return refuse(cp1251ToUtf8(error));
    // One note for the question is enough: its own feedback is looked at first, then the answers
    // up to the first that has some.
    if (q_.hasFeedback)
        note("feedback texts are left out: the program shows its own feedback");
    else
        for (const BankAnswer& a : q_.answers)
            if (a.hasFeedback) {
                note("feedback texts are left out: the program shows its own feedback");
                break;
            }
    pictures.insert(pictures.end(), own.begin(), own.end());
    return task;
}

} // namespace

// Notes with leftOut false, such as the one importBank adds for a split, do not count; an empty
// list gives false.
bool ImportResult::anythingLeftOut() const {
    return std::any_of(notes.begin(), notes.end(), [](const ImportNote& n) { return n.leftOut; });
}

// Fails in two cases, with `error` set and `tests` left empty: no question became a task, or there
// are too many tasks and options.split is off. The notes gathered so far are returned either way.
ImportResult importBank(const std::vector<BankQuestion>& questions, const ImportOptions& options) {
    ImportResult result;
    std::vector<std::pair<FileTask, std::vector<ImportedPicture>>> tasks;
    for (const BankQuestion& q : questions) {
        std::vector<ImportedPicture> pictures;
        // The place the task will have in its test, from 1 to 50. Accepted tasks are counted, so a
        // refused question uses up no number, and after 50 accepted ones the next gets 1 again.
        // This must agree with the split below, or two pictures of one test could share a name.
        const int number = int(tasks.size() % kMaxImportedTasks) + 1;
        QuestionImport one(q, number, result.notes);
        if (std::optional<FileTask> task = one.run(pictures))
            tasks.emplace_back(std::move(*task), std::move(pictures));
    }
    if (tasks.empty()) {
        result.error = "no question of the file can be made a task";
        return result;
    }
    if (int(tasks.size()) > kMaxImportedTasks && !options.split) {
        result.error = std::to_string(tasks.size()) + " questions, but a test holds at most " +
                       std::to_string(kMaxImportedTasks) + " (--split writes several tests)";
        return result;
    }
    std::vector<std::string> missing;
    const std::string title =
        markupToCp1251(options.title.empty() ? std::string("Імпортований тест") : options.title, &missing);
    for (const std::string& ch : missing)
        result.notes.push_back({"(title)", 0, "the character \"" + ch + "\" has no Windows-1251 form", true});
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Opens a test at i = 0, 50, 100 and so on, so tests.back() exists whenever a task is
        // added. 120 tasks make tests of 50, 50 and 20.
        if (i % kMaxImportedTasks == 0) {
            result.tests.emplace_back();
            result.tests.back().file.title = title;
        }
        result.tests.back().file.tasks.push_back(std::move(tasks[i].first));
        for (ImportedPicture& p : tasks[i].second)
            result.tests.back().pictures.push_back(std::move(p));
    }
    if (result.tests.size() > 1)
        result.notes.push_back({"(all)", 0,
                                std::to_string(tasks.size()) + " questions split into " +
                                    std::to_string(result.tests.size()) + " tests",
                                false});
    return result;
}

} // namespace zv

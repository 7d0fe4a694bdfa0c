/*
 * Turns the result files of a test folder into one table and writes that table as CSV text or as
 * an XLSX workbook. `collectResults` loads the test once, replays each result file against a copy
 * of it, scores the attempt and converts the texts from CP1251 to UTF-8. Both writers build their
 * columns from the same `header` and `cells` helpers, so the two must agree in order and width for
 * either value of `answers`. A result file that cannot be read is listed as skipped and does not
 * stop the export.
 */
#include "exchange/result_export.h"

#include "attempt/session_state.h"
#include "content/test_loader.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/random.h"
#include "results/result_file.h"
#include "results/scoring.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <system_error>

namespace zv {

namespace {

// Indexed by the work mode number of a result file, so the order matters and the length must match
// the range check in `collectResults`.
const char* const kModeNames[] = {"Hint", "Training", "ControlWork", "Credit", "Monitoring"};

// The strict size test refuses a file named just ".rez", so the name left after cutting the
// extension is not empty.
bool endsWithRez(const std::string& name) {
    return name.size() > kResultExtension.size() &&
           equalIgnoringCase(std::string_view(name).substr(name.size() - kResultExtension.size()),
                             kResultExtension);
}

// The share of a task's elements answered right: of the elements judged, or of the task's own count
// when none was judged; no value when the task has no element at all.
std::optional<int> taskPercent(int elements, int errors, int elementCount) {
    // Integer division drops the fraction: 3 elements with 1 error give 200 / 3 = 66.
    if (elements > 0)
        return (elements - errors) * 100 / elements;
    if (elementCount > 0)
        return (elementCount - errors) * 100 / elementCount;
    return std::nullopt;
}

// For 2 tasks this gives 12 columns, or 3 with `answers`. A column added here needs its value at
// the same place in `cells`.
std::vector<std::string> header(int taskCount, bool answers) {
    std::vector<std::string> h = {"resultName"};
    if (!answers)
        h.insert(h.end(), {"name", "class", "date", "time", "mode", "elapsedSeconds", "score", "grade",
                           "percentCorrect"});
    for (int t = 1; t <= taskCount; ++t)
        h.push_back("task" + std::to_string(t));
    return h;
}

// Strings are cells of text, numbers cells of numbers; an empty optional an empty cell.
struct Cell {
    std::string text;
    std::optional<int> number;
    // Tells an empty number cell from a text cell; `number` alone cannot, as it is empty in both.
    bool isNumber = false;
};

// Gives the row as many cells as `header` has names, in the same order: the five texts, the four
// numbers, then the tasks.
std::vector<Cell> cells(const ExportRow& row, int taskCount, bool answers) {
    std::vector<Cell> out = {{row.resultName, {}, false}};
    auto num = [&](int v) { out.push_back({{}, v, true}); };
    if (!answers) {
        for (const std::string* s : {&row.name, &row.classText, &row.date, &row.time, &row.mode})
            out.push_back({*s, {}, false});
        num(row.elapsedSeconds);
        num(row.score);
        num(row.grade);
        num(row.percentCorrect);
    }
    // A row without task records has empty vectors, so the bounds tests fill its task columns with
    // empty cells and keep the width equal to the header's.
    for (int t = 0; t < taskCount; ++t) {
        if (answers)
            out.push_back(
                {std::size_t(t) < row.answers.size() ? row.answers[std::size_t(t)] : "", {}, false});
        else
            out.push_back(
                {{},
                 std::size_t(t) < row.taskPercents.size() ? row.taskPercents[std::size_t(t)] : std::nullopt,
                 true});
    }
    return out;
}

// Quotes inside a quoted field are doubled: a"b becomes "a""b". Other fields pass unchanged.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

// `error` must point to a string; it is written only when nullopt is returned.
std::optional<ExportTable> collectResults(const std::filesystem::path& testFolder, std::string* error) {
    Test test;
    Random random(1); // the order of options does not matter: the files hold what was shown
    const TestReadResult loaded = loadTest(testFolder, test, random);
    // A load that fails without a message is reported as a test without tasks.
    if (!loaded.loaded()) {
        *error =
            loaded.message.empty() ? std::string("test.txt holds no task") : cp1251ToUtf8(loaded.message);
        return std::nullopt;
    }
    ExportTable table;
    table.taskCount = test.taskCount;
    for (const std::string& entry : listEntries(testFolder, EntryKind::File)) {
        if (!endsWithRez(entry))
            continue;
        const std::string name = entry.substr(0, entry.size() - kResultExtension.size());
        // Each file gets its own copy of the test and a new session, so nothing left there by one
        // file can affect the score of the next.
        Test replay = test;
        SessionState session;
        ResultFile file;
        std::string why;
        // `name` goes in without its extension. On failure the file is noted with the reason and
        // the loop goes on.
        if (!readResultFile(replay, session, name, &file, &why)) {
            table.skipped.push_back(cp1251ToUtf8(entry) + ": " + cp1251ToUtf8(why));
            continue;
        }
        // As the review scores a file: outside Credit the best run counts as 1, so that a grade is given.
        if (file.workMode != static_cast<int>(WorkMode::Credit))
            session.bestCorrect = 1;
        const AttemptScore score = scoreAttempt(replay, session);
        ExportRow row;
        row.resultName = cp1251ToUtf8(file.name);
        row.name = cp1251ToUtf8(file.pupilName);
        row.classText = cp1251ToUtf8(file.classText);
        row.date = cp1251ToUtf8(file.date);
        row.time = cp1251ToUtf8(file.time);
        // A mode number outside the table is exported as its digits, so 7 gives "7".
        row.mode = file.workMode >= 0 && file.workMode < 5 ? kModeNames[file.workMode]
                                                           : std::to_string(file.workMode);
        row.elapsedSeconds = file.elapsedSeconds;
        row.score = score.score;
        row.grade = score.grade;
        row.percentCorrect = 100 - score.errorPercent;
        // Without records both vectors stay empty. With them, they get one place per task, and a
        // task that has no record keeps an empty cell.
        if (!file.records.empty()) {
            row.taskPercents.assign(std::size_t(test.taskCount), std::nullopt);
            row.answers.assign(std::size_t(test.taskCount), std::string());
            for (const ResultFileRecord& record : file.records) {
                // The number comes from the file and is used as an index below, so a record that
                // fits no task of this test is passed over.
                if (record.fileNumber < 1 || record.fileNumber > test.taskCount)
                    continue;
                // Task numbers start at 1 and columns at 0: task 3 goes to column 2, whatever the
                // order of the records, while `replay.tasks` is indexed by the number itself. A
                // second record for a task replaces the first.
                const std::size_t column = std::size_t(record.fileNumber - 1);
                row.taskPercents[column] = taskPercent(record.outcome.elements, record.outcome.errors,
                                                       replay.tasks[record.fileNumber].elementCount);
                row.answers[column] = cp1251ToUtf8(record.outcome.answerText);
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// An empty table still gives the header line, and the last line ends in CR LF too.
std::string resultsCsv(const ExportTable& table, bool answers) {
    std::string out;
    auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += (i ? "," : "") + csvField(fields[i]);
        out += "\r\n";
    };
    line(header(table.taskCount, answers));
    for (const ExportRow& row : table.rows) {
        std::vector<std::string> fields;
        // A number without a value becomes an empty field, so the commas still line up with the
        // header.
        for (const Cell& c : cells(row, table.taskCount, answers))
            fields.push_back(c.isNumber ? (c.number ? std::to_string(*c.number) : std::string()) : c.text);
        line(fields);
    }
    return out;
}

bool writeResultsXlsx(const std::filesystem::path& path, const ExportTable& table, std::string* error) {
    std::filesystem::path temporary = path;
    // The suffix keeps the temporary file in the target's own folder, so the final rename stays
    // within one file system.
    temporary += ".part";
    const std::string tempName = temporary.string();
    lxw_workbook* book = workbook_new(tempName.c_str());
    if (!book) {
        *error = "cannot create " + path.string();
        return false;
    }
    auto sheet = [&](const char* title, bool answers) {
        lxw_worksheet* ws = workbook_add_worksheet(book, title);
        const std::vector<std::string> h = header(table.taskCount, answers);
        for (std::size_t c = 0; c < h.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), h[c].c_str(), nullptr);
        // Sheet row 0 holds the header, so table row r goes to r + 1. Cells without a value are
        // not written, which leaves them blank in the sheet.
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const std::vector<Cell> row = cells(table.rows[r], table.taskCount, answers);
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c].isNumber) {
                    if (row[c].number)
                        worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), *row[c].number, nullptr);
                } else if (!row[c].text.empty()) {
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), row[c].text.c_str(), nullptr);
                }
            }
        }
    };
    // The order of these calls is the order of the sheets in the workbook.
    sheet("Результати", false);
    sheet("Відповіді", true);
    // libxlsxwriter writes the file here and frees the workbook even on failure, so `book` must
    // not be used afterwards.
    const lxw_error closed = workbook_close(book);
    std::error_code ec;
    if (closed != LXW_NO_ERROR) {
        std::filesystem::remove(temporary, ec);
        *error = "cannot write " + path.string() + ": " + lxw_strerror(closed);
        return false;
    }
    // Done only after a successful close, so until this point a file already at `path` keeps its
    // old content.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        *error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace zv

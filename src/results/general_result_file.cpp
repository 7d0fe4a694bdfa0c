/*
 * Turns a recorded attempt into fixed 140-byte records, reads such records back, and appends them
 * to the general result file. An attempt is a header, then a run of percent records, then a run of
 * letter records, and the header's task count is the only thing that tells where the next attempt
 * starts. RecordWriter and RecordReader share one table of field places, so both directions follow
 * the same layout. GeneralResultOutput decides whether an attempt belongs in the file, picks the
 * file name and makes the folder before appending.
 */
#include "results/general_result_file.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

// Field places of a record: offset of the length byte (strings) or of the integer, and a string's size.
struct Field {
    // For a string this is the place of the length byte; the characters start one byte later.
    int offset;
    // The most characters the field holds, without the length byte, so a string field takes size +
    // 1 bytes.
    int size;
};
// The places are part of the file format, so moving one makes existing files unreadable. Strings
// fill their fields from the length byte on: kName takes bytes 0 to 4 and kSite starts at 5.
// Integers stand at multiples of four, which leaves unused bytes such as 29 to 31 after kTime.
constexpr Field kName{0, 4};
constexpr Field kSite{5, 10};
constexpr int kElapsed = 16;
constexpr Field kTime{20, 8};
constexpr int kMode = 32;
constexpr int kSorted = 36;
constexpr int kAlwaysOne = 37;
constexpr Field kPupil{38, 20};
constexpr Field kClass{59, 4};
constexpr Field kDate{64, 8};
constexpr Field kTest{73, 25};
constexpr int kPercent = 100;
constexpr int kScore = 104;
constexpr int kTaskCount = 108;
constexpr int kTaskPercent = 112;
constexpr Field kLetters{116, 20};
constexpr std::size_t kSiteCodeLength = 3;

std::string lowered(std::string_view bytes) {
    std::string out(bytes);
    // The arithmetic is on unsigned bytes and wraps, so raised() restores every value: '1' (49) is
    // stored as 33, and a byte 5 becomes 245 and comes back as 5.
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) - kGeneralByteOffset);
    return out;
}

std::string raised(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) + kGeneralByteOffset);
    return out;
}

class RecordWriter {
public:
    // The record starts as zeros, so fields that are not written, and the tail of a short string,
    // read back as 0.
    RecordWriter() : bytes_(kGeneralRecordSize, '\0') {}
    void text(Field f, std::string_view value) {
        // A longer value is cut to the field's size without an error; otherwise it would run into
        // the next field.
        const std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(f.size));
        bytes_[static_cast<std::size_t>(f.offset)] = static_cast<char>(n);
        std::copy_n(value.begin(), n, bytes_.begin() + f.offset + 1);
    }
    void integer(int offset, int value) {
        // Written lowest byte first whatever the machine's own order: 300 is stored as 2C 01 00
        // 00. Going through the unsigned type keeps the shifts well defined for negative values.
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_[static_cast<std::size_t>(offset + i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    void byte(int offset, unsigned char value) {
        bytes_[static_cast<std::size_t>(offset)] = static_cast<char>(value);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Views the record without copying it, so the file's bytes must outlive the reader. The integer
// and byte reads do no bounds check and count on a full 140-byte record.
class RecordReader {
public:
    explicit RecordReader(std::string_view record) : r_(record) {}
    std::string text(Field f) const {
        // The stored length is capped at the field's size, so a damaged length byte cannot pull in
        // the neighbouring fields.
        const auto n =
            std::min<std::size_t>(static_cast<unsigned char>(r_[static_cast<std::size_t>(f.offset)]),
                                  static_cast<std::size_t>(f.size));
        return std::string(r_.substr(static_cast<std::size_t>(f.offset) + 1, n));
    }
    int integer(int offset) const {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(
                     static_cast<unsigned char>(r_[static_cast<std::size_t>(offset + i)]))
                 << (8 * i);
        return static_cast<int>(u);
    }
    unsigned char byte(int offset) const {
        return static_cast<unsigned char>(r_[static_cast<std::size_t>(offset)]);
    }

private:
    std::string_view r_;
};

std::string siteField(const RecordedAttempt& a) {
    // Always three characters, so that the journal program finds the "-" of Monitoring in its place.
    std::string site = a.siteCode.substr(0, kSiteCodeLength);
    // A code "7" becomes "7" and two spaces, which puts the "-" at index 3. The ten-byte field
    // then has room for six password bytes, and text() cuts the rest.
    site.resize(kSiteCodeLength, ' ');
    if (!a.password.empty())
        site += "-" + lowered(a.password);
    return site;
}

std::string damaged(std::string_view why) {
    return "general result file refused: " + std::string(why);
}

} // namespace

std::string formatGeneralRecords(const RecordedAttempt& a) {
    std::string out;
    RecordWriter header;
    header.text(kName, lowered(a.resultName));
    header.text(kSite, siteField(a));
    header.integer(kElapsed, a.elapsedSeconds);
    header.text(kTime, a.time);
    header.integer(kMode, a.workMode);
    header.byte(kSorted, a.sorted ? 1 : 0);
    header.byte(kAlwaysOne, 1);
    header.text(kPupil, a.name);
    header.text(kClass, a.className);
    header.text(kDate, a.date);
    header.text(kTest, a.testName);
    header.integer(kPercent, a.percentCorrect);
    // A score is stored as 0 when nothing was correct, so reading the record back need not give
    // the attempt's own score.
    header.integer(kScore, a.percentCorrect == 0 ? 0 : a.score);
    header.integer(kTaskCount, static_cast<int>(a.tasks.size()));
    out += header.bytes();
    // All percent records come before the first letter record. Two tasks make 1 + 2 + 2 = 5
    // records, or 700 bytes.
    for (const RecordedTask& t : a.tasks) {
        RecordWriter task;
        task.integer(kTaskPercent, t.percent);
        out += task.bytes();
    }
    for (const RecordedTask& t : a.tasks) {
        RecordWriter letters;
        letters.text(kLetters, t.letters);
        out += letters.bytes();
    }
    return out;
}

// One bad attempt refuses the whole file, since without a believable task count the next header
// cannot be found. An empty file is valid and gives an empty list.
std::optional<std::vector<RecordedAttempt>> parseGeneralFile(std::string_view bytes, std::string* error) {
    const auto fail = [error](std::string_view why) -> std::optional<std::vector<RecordedAttempt>> {
        if (error)
            *error = damaged(why);
        return std::nullopt;
    };
    if (bytes.size() % kGeneralRecordSize != 0)
        return fail("its length is not a multiple of 140 bytes");
    const std::size_t records = bytes.size() / kGeneralRecordSize;
    const auto record = [bytes](std::size_t i) {
        return RecordReader(bytes.substr(i * kGeneralRecordSize, kGeneralRecordSize));
    };
    std::vector<RecordedAttempt> attempts;
    for (std::size_t i = 0; i < records;) {
        const RecordReader header = record(i);
        const int count = header.integer(kTaskCount);
        // Checked before the conversion to size_t below, where a negative count would turn into a
        // huge one.
        if (count < 0 || count > kMaxTasks)
            return fail("record " + std::to_string(i + 1) + " gives " + std::to_string(count) + " tasks");
        // With 5 records and the header at index 0, 4 are left: 2 tasks need exactly 4 and pass,
        // while 3 would need 6 and are refused.
        if (records - i - 1 < 2 * static_cast<std::size_t>(count))
            return fail("the attempt of record " + std::to_string(i + 1) + " runs past the end");
        RecordedAttempt a;
        a.resultName = raised(header.text(kName));
        const std::string site = header.text(kSite);
        a.siteCode = site.substr(0, std::min(site.size(), kSiteCodeLength));
        a.workMode = header.integer(kMode);
        // Only Monitoring has its password split off; in other modes whatever follows the three
        // code characters is dropped.
        if (a.workMode == static_cast<int>(WorkMode::Monitoring) && site.size() > kSiteCodeLength &&
            site[kSiteCodeLength] == '-')
            a.password = raised(site.substr(kSiteCodeLength + 1));
        a.elapsedSeconds = header.integer(kElapsed);
        a.time = header.text(kTime);
        a.sorted = header.byte(kSorted) != 0;
        a.name = header.text(kPupil);
        a.className = header.text(kClass);
        a.date = header.text(kDate);
        a.testName = header.text(kTest);
        a.percentCorrect = header.integer(kPercent);
        a.score = header.integer(kScore);
        // The percent of task t is t records after the header's successor and its letters are
        // `count` records further on. With two tasks, task 0 uses records i + 1 and i + 3.
        for (int t = 0; t < count; ++t)
            a.tasks.push_back({record(i + 1 + static_cast<std::size_t>(t)).integer(kTaskPercent),
                               record(i + 1 + static_cast<std::size_t>(count + t)).text(kLetters)});
        attempts.push_back(std::move(a));
        i += 1 + 2 * static_cast<std::size_t>(count);
    }
    return attempts;
}

bool appendGeneralRecords(const fs::path& file, std::string_view bytes, std::string* error) {
    return appendBlock(file, bytes, error);
}

GeneralResultOutput::GeneralResultOutput(const fs::path& programFolder, const DesignSettings& design,
                                         Clock clock)
    : programFolder_(programFolder), design_(design), clock_(std::move(clock)) {}

bool GeneralResultOutput::record(const Test& test, const SessionState& session, const PupilCard& card,
                                 const AttemptScore& score, std::string* error) {
    const int mode = test.settings.workMode;
    // An attempt that does not belong in this file counts as success, so the caller sees no error
    // for it.
    if (!card.registered() ||
        (mode != static_cast<int>(WorkMode::ControlWork) && mode != static_cast<int>(WorkMode::Monitoring)))
        return true;
    std::string name = design_.resultsFile;
    if (name.empty()) {
        // Chosen once and then kept, so later attempts in the same run go to the same file even
        // under another result name or test.
        if (runName_.empty())
            runName_ = session.resultName + "_" + testNameOf(test);
        name = runName_;
    }
    const std::string fileName = cp1251ToUtf8(name) + std::string(kGeneralExtension);
    const auto folder = resolvePath(programFolder_, {std::string(kResultsFolder)});
    const auto file = resolvePath(programFolder_, {std::string(kResultsFolder), fileName});
    if (!folder || !file) {
        if (error)
            *error = std::make_error_code(std::errc::invalid_argument).message();
        return false;
    }
    std::error_code ec;
    // An existing folder is not an error here; only a real failure sets `ec`.
    fs::create_directories(*folder, ec);
    if (ec) {
        if (error)
            *error = ec.message();
        return false;
    }
    const RecordedAttempt attempt =
        recordedAttempt(test, session, card, score, clock_(), design_.siteCode, TaskOrder::FileNumbers);
    return appendGeneralRecords(*file, formatGeneralRecords(attempt), error);
}

} // namespace zv

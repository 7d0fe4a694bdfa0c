// Feeds arbitrary grid lines to the restoration grid reader and, for a grid that reads, takes the task
// with the bytes after the line as the pupil's entries: key clicks, typed symbols and skips, in Hint,
// Training and Credit. Nothing may crash, hang or read outside the line, and the counters stay sound.
#include "attempt/quiet_session_screen.h"
#include "content/restoration_grid.h"
#include "formats/restoration_format.h"
#include "fuzz_require.h"
#include "platform/random.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"
#include "session/session.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Reports success without storing anything, so a session can end its attempt with no result
// written.
class NoOutput : public zv::ResultOutput {
public:
    bool record(const zv::Test&, const zv::SessionState&, const zv::PupilCard&, const zv::AttemptScore&,
                std::string*) override {
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Without a line feed, find gives npos and the minimum makes the whole input the grid line,
    // leaving entries empty.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = bytes.substr(0, end);
    const auto grid = zv::parseRestorationGrid(line);
    if (!grid)
        return 0;
    require(grid->cells.size() == 90 && grid->kinds.size() == 90 && !grid->gaps.empty());
    for (const zv::RestorationGap& g : grid->gaps)
        require(g.cell >= 1 && g.cell <= 90);
    const std::string_view entries = end < bytes.size() ? bytes.substr(end + 1) : std::string_view();
    // One byte sets both work mode and pointer speed: 13 gives mode 3 (13 % 5) and speed 2 (13 / 5
    // % 4). With no entries both are 0.
    const auto modeByte = entries.empty() ? 0 : static_cast<unsigned char>(entries[0]);

    zv::Test test;
    test.taskCount = 1;
    test.settings.workMode = modeByte % 5;
    test.settings.timeLimit = 90;
    test.settings.personification = false;
    zv::Task& task = test.tasks[1];
    task.format = static_cast<unsigned char>(zv::TaskFormat::Restoration);
    task.text = "t";
    task.options[2] = std::string(line);
    // The first 18 entry bytes also serve as this item, padded with underscores when fewer; they
    // are not taken out of the entries played below.
    task.rightItems[1] = std::string(entries.substr(0, std::min<std::size_t>(entries.size(), 18)));
    task.rightItems[1].resize(18, '_');
    task.elementCount = static_cast<int>(grid->gaps.size());

    zv::VirtualScheduler scheduler;
    zv::QuietSessionScreen screen;
    zv::SoundLog sound;
    NoOutput output;
    zv::Random random(1);
    zv::PupilCard card;
    zv::Session session(test, card, scheduler, screen, sound, random, output);
    session.formatOptions().keyboardTyping = true;
    session.formatOptions().pointerSpeed = modeByte / 5 % 4;
    session.openSession();
    scheduler.runUntilIdle(5000, zv::kClockTimer);
    session.pressOk();
    scheduler.runUntilIdle(5000, zv::kClockTimer);
    scheduler.advance(1000);
    scheduler.runUntilIdle(5000, zv::kClockTimer);
    // Starts at 1 because byte 0 chose the mode, and stops before 400 to bound the length of a
    // run.
    for (std::size_t i = 1; i < entries.size() && i < 400; ++i) {
        const auto b = static_cast<unsigned char>(entries[i]);
        // Looked up again for each entry, since an earlier one may have changed what the session
        // holds; a null result makes a key click do nothing.
        auto* format = dynamic_cast<zv::RestorationFormat*>(session.formatAt(1));
        switch (b % 4) {
        case 0:
            if (format && format->keyboard().keyCount() > 0) {
                // Keys are numbered from 1, and the check above keeps the remainder from dividing
                // by zero. With 10 keys, byte 44 gives 44 / 4 = 11, 11 % 10 = 1, so key 2; the
                // click lands in the middle of its hit area.
                const zv::PixelRect& r =
                    format->keyboard().key(1 + b / 4 % format->keyboard().keyCount()).hit;
                session.clickAnswerArea(r.left + r.width / 2, r.top + r.height / 2);
            }
            break;
        case 1:
            session.typeKey(b);
            break;
        case 2:
            session.pressSkip();
            break;
        default:
            // Only bytes with remainder 3 come here, and bit 4 splits them: 7 presses OK, 3 clicks
            // the mode icon.
            b & 4 ? session.pressOk() : session.clickPetal(zv::kModeIcon);
            break;
        }
        // Work the entry has scheduled gets its turn before the counters are checked.
        scheduler.runUntilIdle(5000, zv::kClockTimer);
        require(session.errorsTotal <= session.elementsTotal || session.errorsTotal == -1);
        require(session.outcomes[1].errors <= session.elementsTotal);
    }
    return 0;
}

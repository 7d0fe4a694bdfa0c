#pragma once

#include "results/recorded_attempt.h"

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The block of text lines that the teacher's journal program receives for one attempt, each line ended by
// CR LF; docs/file-formats.md lists them.

// The message; `atRecording` is line 7: "1" when the attempt is being recorded, "0" when it is sent again
// from review.
std::string formatJournalMessage(const RecordedAttempt& attempt, bool atRecording);

// One message as the journal's side reads it.
struct ReceivedMessage {
    RecordedAttempt attempt;
    bool atRecording = false;
};

// What reading the front of a stream of messages found.
struct MessageRead {
    enum class Status { Complete, NeedMore, Malformed } status = Status::NeedMore;
    ReceivedMessage message; // Complete only
    std::size_t used = 0;    // bytes of the stream the message took (Complete only)
    std::string error;       // Malformed only
};

// Reads the first message of `stream`. Lines end at LF with an optional CR before it. A message whose
// numbers are not numbers or whose task count is outside 0 to 50 is malformed; one that is cut short needs
// more bytes (and is malformed once the stream has ended, `ended`).
MessageRead readJournalMessage(std::string_view stream, bool ended);

} // namespace zv

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// The messages for the journal that the server has not taken yet: REZULT\outbox\ under the program folder,
// one file per message, each written in one step before it is sent and removed once the server has taken
// it. What a run could not deliver is sent at the next start.
class JournalOutbox {
public:
    // The program folder is the program's own and outlives the outbox (it is known only after start-up).
    explicit JournalOutbox(const std::filesystem::path& programFolder);

    // Keeps a new message; the path of its file, or nullopt with the system's message in `error`.
    std::optional<std::filesystem::path> put(const std::string& message, std::string* error);

    // The files of the messages kept, oldest first.
    std::vector<std::filesystem::path> pending() const;

    // Forgets a delivered message.
    void remove(const std::filesystem::path& file) const;

    // REZULT\outbox\ as it stands on disk (or is to be created).
    std::optional<std::filesystem::path> folder() const;

private:
    const std::filesystem::path& programFolder_;
};

} // namespace zv

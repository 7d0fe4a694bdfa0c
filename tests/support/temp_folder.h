#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zv::testing {

// A folder of its own under the system's temporary folder, named after the running test with a part
// drawn for this run, so that tests running at the same time (or a run left behind) never share one.
// Removed with everything in it at the end.
class TempFolder {
public:
    // `label` names the folder's use, for a reader of the temporary folder ("program", "tool", ...).
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Where a path is asked for, the folder stands for its path.
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rest) const { return path_ / rest; }

    // The folder as Test.folder holds it: UTF-8, ending in a separator.
    std::string testFolder() const;
    // Writes `bytes` into a file of the folder (or below it, creating the folders on the way).
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes = "x") const;

private:
    std::filesystem::path path_;
};

// A UTF-8 text as a path, whatever the C library's locale says.
std::filesystem::path utf8Path(std::string_view utf8);
// A path as UTF-8 text.
std::string pathUtf8(const std::filesystem::path& path);

} // namespace zv::testing

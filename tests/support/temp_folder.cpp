/*
 * Gives a test a folder of its own, writes files into it and removes it at the end. The folder's
 * name joins the label, the running test, a part drawn once per process and a running number.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <system_error>

namespace zv::testing {

namespace fs = std::filesystem;

namespace {

// Characters a file name of every system takes.
std::string safeName(std::string_view text) {
    std::string out;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores; the cut at 60 keeps
    // the joined name short.
    for (char c : text)
        out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return out.substr(0, 60);
}

std::string runPart() {
    // Drawn on the first call and then kept, so all folders of one process share it.
    static const std::string part = [] {
        std::random_device device;
        const std::uint64_t n = (std::uint64_t(device()) << 32) ^ device();
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (int i = 0; i < 12; ++i)
            hex += digits[(n >> (4 * i)) & 15];
        return hex;
    }();
    return part;
}

} // namespace

TempFolder::TempFolder(std::string_view label) {
    static std::atomic<int> made{0};
    std::string test = "none";
    // Null when no test is running; the name then says "none".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "_" + info->name();
    const std::string stem = "zv_" + safeName(label) + "_" + safeName(test) + "_" + runPart();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = fs::temp_directory_path() / (stem + "_" + std::to_string(made++));
        std::error_code ec;
        // Also false when the folder already exists, so a taken name leads to the next number
        // instead of being shared.
        if (fs::create_directories(path_, ec))
            return;
    }
    throw std::runtime_error("no temporary folder could be made under " + fs::temp_directory_path().string());
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempFolder::testFolder() const {
    // Appending an empty name adds the closing separator.
    return pathUtf8(path_ / "");
}

fs::path TempFolder::write(const fs::path& name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned. Binary mode keeps line ends as given.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

fs::path utf8Path(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathUtf8(const fs::path& path) {
    // u8string holds char8_t, which doesn't convert to std::string, so the bytes are copied over.
    const std::u8string bytes = path.u8string();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace zv::testing

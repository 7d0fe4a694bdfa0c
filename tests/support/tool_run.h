#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv::testing {

// One argument of a zevirud-tool command line: a text (UTF-8), a path or a number.
class ToolArg {
public:
    ToolArg(std::string text) : text_(std::move(text)) {}
    ToolArg(const char* text) : text_(text) {}
    ToolArg(const std::filesystem::path& path);
    ToolArg(int number) : text_(std::to_string(number)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not start or did not end by itself
    std::string out;   // the bytes it wrote to its standard output
    std::string err;
};

// The zevirud-tool of this build, for a test that runs it beside itself (a receiver it talks to).
std::string toolProgram();

// Runs the zevirud-tool of this build with `args`, as they are (no shell in between, so nothing needs
// quoting), `input` on its standard input, and waits for it to end.
ToolRun runTool(const std::vector<ToolArg>& args, std::string_view input = {});

} // namespace zv::testing

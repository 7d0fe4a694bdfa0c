#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

// Reads the lines of a test.txt or config.ini held in memory. A line ends at CR LF, at a lone LF or at a
// lone CR, so that a file saved by any editor reads the same; the byte 26 is an ordinary byte. A line
// end after the last line does not start another line.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The next line without its line end, or nullopt past the end of the data.
    std::optional<std::string_view> next() {
        if (atEnd())
            return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r')
            ++pos_;
        const std::string_view line = bytes_.substr(start, pos_ - start);
        if (pos_ < bytes_.size()) {
            if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
                ++pos_;
            ++pos_;
        }
        return line;
    }

    // True when every line left is empty (blank lines at the end of a file).
    bool onlyEmptyLinesLeft() const {
        for (std::size_t i = pos_; i < bytes_.size(); ++i)
            if (bytes_[i] != '\n' && bytes_[i] != '\r')
                return false;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A number line: a decimal integer after optional blanks, the rest of the line ignored. nullopt when
// the line holds no number. Values beyond ±999999999 are held at that bound, so that no arithmetic on a
// damaged value can overflow.
inline std::optional<int> parseNumberLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i >= line.size() || line[i] < '0' || line[i] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        if (value < 999999999)
            value = value * 10 + (line[i] - '0');
    if (value > 999999999)
        value = 999999999;
    return static_cast<int>(negative ? -value : value);
}

} // namespace zv

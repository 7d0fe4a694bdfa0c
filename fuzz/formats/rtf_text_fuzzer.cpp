// Feeds arbitrary bytes to the converter of a task's RTF text. Whatever the bytes, it ends, never reads past
// them, and never gives more text than it was given (every character it writes stands for at least one
// byte of the input); the text of plain bytes without RTF's special characters is the bytes themselves.
#include "formats/rtf_text.h"
#include "fuzz_require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = zv::rtfToPlainText(bytes);
    require(text.size() <= bytes.size());
    if (bytes.find_first_of("\\{}\r\n") == std::string_view::npos)
        require(text == bytes);
    const std::string document = "{\\rtf1 " + std::string(bytes) + "}";
    require(zv::isRtfDocument(document));
    require(zv::rtfToPlainText(document).size() <= document.size());
    return 0;
}

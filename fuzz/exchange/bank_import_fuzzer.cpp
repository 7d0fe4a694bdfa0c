// A question bank of any bytes is read, made into tests and written as test.txt bytes without a crash,
// a hang or a read past its end; whatever is made must be bytes the writer accepts.
#include "content/test_writer.h"
#include "exchange/bank_import.h"
#include "exchange/question_bank.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    (void)detectBankFormat(content);
    const BankReadResult bank = readBank(content, BankFormat::ZV_BANK_FORMAT);
    if (!bank.ok())
        return 0;
    const ImportResult imported = importBank(bank.questions, {"", true});
    for (const ImportedTest& test : imported.tests) {
        std::string error;
        if (!testFileBytes(test.file, &error))
            std::abort(); // every task was checked alone; together they must be accepted too
    }
    return 0;
}

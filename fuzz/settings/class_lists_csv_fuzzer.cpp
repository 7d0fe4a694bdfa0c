// Feeds arbitrary bytes to the pupils' CSV import. Whatever it accepts must be lists that School.dbs can
// store as they are: written and read back, they are the same lists.
#include "fuzz_require.h"
#include "settings/class_lists.h"
#include "settings/class_lists_csv.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto lists = zv::parseClassListsCsv(bytes, &error);
    if (!lists) {
        require(!error.empty());
        return 0;
    }
    for (const zv::ClassList& list : *lists)
        require(zv::classListFault(list).empty() && !list.names.empty());
    const auto again = zv::parseClassLists(zv::serializeClassLists(*lists), &error);
    require(again.has_value() && *again == *lists);
    return 0;
}

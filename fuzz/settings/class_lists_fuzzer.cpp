// Feeds arbitrary bytes to the School.dbs reader. Beyond surviving (no crash, hang or read past the
// end), a file it accepts must be all records, and writing what it read gives a file of the same length
// that reads back to the same lists; the card's list lookup must survive whatever the lists hold.
#include "fuzz_require.h"
#include "settings/class_lists.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto lists = zv::parseClassLists(bytes, &error);
    if (!lists) {
        require(!error.empty());
        return 0;
    }
    require(bytes.size() % zv::kClassListRecordSize == 0);
    const std::string written = zv::serializeClassLists(*lists);
    require(written.size() == bytes.size());
    const auto again = zv::parseClassLists(written, &error);
    require(again.has_value() && *again == *lists);
    if (!lists->empty()) {
        zv::DesignSettings design;
        design.classFromList = true;
        design.classNumber = std::to_string(lists->front().classNumber);
        design.classLetter = lists->front().letter;
        design.subgroup = lists->front().subgroup;
        if (const auto list = zv::cardListFor(design, *lists))
            for (const std::string& name : list->names)
                require(!name.empty() && name.size() <= zv::kClassListNameMax);
    }
    return 0;
}

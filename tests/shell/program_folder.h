#pragma once

#include "content/test_file.h"
#include "content/test_writer.h"
#include "design/design_settings.h"
#include "platform/cp1251.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv::testing {

// A program folder of its own under the temporary folder, removed again at the end of the test.
class ProgramFolder {
public:
    // `label` names the folder's use among the temporary folders.
    explicit ProgramFolder(const std::string& label) : folder_(label) {}

    const std::filesystem::path& path() const { return folder_.path(); }

    std::filesystem::path set(const std::string& set) {
        const auto p = folder_.path() / "Base_I" / std::filesystem::u8path(set);
        std::filesystem::create_directories(p);
        return p;
    }

    // A test of one single-choice task.
    std::filesystem::path test(const std::string& set, const std::string& name) {
        const auto folder = this->set(set) / std::filesystem::u8path(name);
        std::filesystem::create_directories(folder);
        TestFile file;
        file.title = utf8ToCp1251("Проба");
        FileTask task;
        task.format = 0;
        task.text = utf8ToCp1251("Скільки буде 2 + 2?");
        task.options = {"4", "5"};
        task.correctOption = 1;
        file.tasks.push_back(task);
        std::string error;
        EXPECT_TRUE(writeTestFile(folder / "test.txt", file, &error)) << error;
        return folder;
    }

    void touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

    void design(const DesignSettings& settings) {
        std::string error;
        EXPECT_TRUE(saveDesign(folder_.path(), settings, &error)) << error;
    }

private:
    TempFolder folder_;
};

} // namespace zv::testing

#pragma once

// The demo program with its optics test, whose first three tasks have an attachment each (a picture, a
// formula line, an RTF text) and whose third is a matching task; and a move to a task by its petal.

#include "content/config_file.h"
#include "content/test_loader.h"
#include "platform/cp1251.h"
#include "program_folder.h"
#include "pupil_driver.h"
#include "session/session.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zv::testing {

namespace fs = std::filesystem;

// The demo program with its optics test in training mode, which lets the pupil move by petals.
struct OpticsDemo {
    ProgramFolder folder;
    fs::path testDir;

    explicit OpticsDemo(const std::string& label) : folder(label) {
        fs::copy(fs::path(ZV_DEMO) / "Base_I", folder.path() / "Base_I", fs::copy_options::recursive);
        testDir = folder.path() / "Base_I" / fs::u8path("Фізика") / fs::u8path("Оптика");
        Random random(1);
        zv::Test test;
        EXPECT_TRUE(loadTest(testDir, test, random).loaded());
        TestSettings settings = readConfig(testDir, test.taskCount);
        settings.workMode = static_cast<int>(WorkMode::Training);
        settings.personification = false;
        settings.delay = false;
        EXPECT_TRUE(writeConfig(testDir, settings, test.taskCount).ok);
        DesignSettings design;
        design.fullScreen = false;
        design.testSet = utf8ToCp1251("Фізика");
        folder.design(design);
    }
};

// Moves to the position that holds task `fileNumber` of test.txt and waits until it is set up.
inline bool showTask(Pupil& pupil, int fileNumber) {
    Session& s = *pupil.session();
    const zv::Test& test = pupil.program->test();
    for (int p = 1; p <= test.taskCount; ++p) {
        if (test.fileNumber[p] != fileNumber)
            continue;
        if (s.position == p)
            return pupil.waitUntil([&] { return s.answerAreaOpen(); });
        // Moves by petal are at least a second apart.
        pupil.clock.advance(1100);
        if (!s.clickPetal(p))
            return false;
        return pupil.waitUntil([&] { return s.position == p && s.answerAreaOpen(); });
    }
    return false;
}

} // namespace zv::testing

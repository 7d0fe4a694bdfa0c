#pragma once

#include "support/recording_screen.h"

#include "platform/random.h"
#include "platform/virtual_scheduler.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>

namespace zv::testing {

// A single-choice task whose right option is shown in window `right`.
inline Task singleChoice(int options = 4, int right = 1) {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::SingleChoice);
    t.text = "question";
    t.count = options;
    t.elementCount = 1;
    for (int i = 1; i <= options; ++i) {
        t.options[i] = "option " + std::to_string(i);
        t.letters[i] = static_cast<char>('A' + i - 1);
    }
    t.correct[right] = t.options[right];
    return t;
}

// A multiple-choice task whose right options are shown in windows 1 to `rights`.
inline Task multipleChoice(int options, int rights, bool counted = false) {
    Task t;
    t.format =
        static_cast<unsigned char>(counted ? TaskFormat::MultipleChoiceCounted : TaskFormat::MultipleChoice);
    t.text = "question";
    t.count = options;
    t.keyCount = rights;
    t.elementCount = rights;
    for (int i = 1; i <= options; ++i) {
        t.options[i] = "option " + std::to_string(i);
        t.letters[i] = static_cast<char>('A' + i - 1);
        if (i <= rights)
            t.correct[i] = t.options[i];
    }
    return t;
}

// A session over a test of code-built tasks on the virtual scheduler, with recorders for what it shows.
class SessionFixture : public ::testing::Test {
protected:
    // A test of `count` single-choice tasks (right option in window 1) in `mode`, no name asked.
    void makeTest(WorkMode mode, int count = 5, int minutes = 30) {
        test.taskCount = count;
        test.title = "title";
        test.settings.workMode = static_cast<int>(mode);
        test.settings.timeLimit = minutes;
        test.settings.personification = false;
        for (int i = 1; i <= count; ++i) {
            test.tasks[i] = singleChoice();
            test.tasks[i].text = "task " + std::to_string(i);
        }
    }

    // Runs the program's timers until it waits for the pupil; the test clock stands still meanwhile.
    void settle() { scheduler.runUntilIdle(5000, kClockTimer); }
    // Lets `seconds` of the attempt pass.
    void wait(int seconds) {
        scheduler.advance(static_cast<std::int64_t>(seconds) * 1000);
        settle();
    }

    // Opens the test, presses OK and lets the first second pass, so that the answer area takes clicks.
    void openAndStart() {
        session.openSession();
        settle();
        ASSERT_TRUE(session.pressOk());
        settle();
        wait(1);
    }

    bool clickWindow(int window) {
        auto [x, y] = screen.centreOf(window);
        const bool accepted = session.clickAnswerArea(x, y);
        settle();
        return accepted;
    }
    bool ok() {
        const bool accepted = session.pressOk();
        settle();
        return accepted;
    }
    bool skip() {
        const bool accepted = session.pressSkip();
        settle();
        return accepted;
    }
    bool petal(int p) {
        const bool accepted = session.clickPetal(p);
        settle();
        return accepted;
    }
    // Selects window `window` of the single-choice task on screen and confirms it.
    void answer(int window) {
        ASSERT_TRUE(clickWindow(window)) << "window " << window << " at position " << session.position;
        ASSERT_TRUE(ok());
    }
    void answerRight() { answer(1); }
    // Answers the single-choice task on screen rightly, wherever its right option now stands.
    void answerRightWherever() {
        const Task& task = test.tasks[session.position];
        for (int i = 1; i <= task.count; ++i)
            if (!task.correct[i].empty() && task.options[i] == task.correct[i])
                return answer(i);
        FAIL() << "no right option at position " << session.position;
    }
    void answerWrong() { answer(2); }

    std::string lastMessage() const {
        return screen.messages.empty() ? std::string() : screen.messages.back();
    }

    VirtualScheduler scheduler;
    RecordingScreen screen;
    RecordingSound sound;
    RecordingOutput output;
    Random random{7};
    zv::Test test;
    PupilCard card;
    Session session{test, card, scheduler, screen, sound, random, output};
};

} // namespace zv::testing

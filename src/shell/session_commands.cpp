#include "shell/session_commands.h"

#include "content/test_reader.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/qt_text.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"

namespace zv {

SessionCommands::SessionCommands(MainWindow& window, Test& test, Scheduler& scheduler, Random& random,
                                 SoundPlayer& sound)
    : window_(window), test_(test), scheduler_(scheduler), random_(random), sound_(sound),
      screen_(window, scheduler, sound) {
    screen_.onAnswerAreaPress = [this](QPoint p) {
        if (session_)
            session_->clickAnswerArea(p.x(), p.y());
    };
    screen_.onCardFilled = [this](const QString& name) {
        if (!session_)
            return;
        card_.name = fromQString(name);
        session_->cardFilled();
    };
    window_.okButton()->onPress = [this](QPoint) {
        if (session_ && window_.okButton()->isVisible())
            session_->pressOk();
    };
    window_.skipButton()->onPress = [this](QPoint) {
        if (session_)
            session_->pressSkip();
    };
    window_.diagramPanel()->onPress = [this](QPoint p) {
        if (!session_)
            return;
        const int petal = screen_.petalAt(p.x(), p.y());
        if (petal >= 0)
            session_->clickPetal(petal);
    };
}

SessionCommands::~SessionCommands() {
    // The session stops its timers while the scheduler and the panels still stand.
    session_.reset();
}

void SessionCommands::testOpened() {
    session_.reset();
    Test& test = test_;
    resultFile_ = std::make_unique<ResultFileOutput>(random_);
    outputs_ = std::make_unique<ResultOutputs>(*resultFile_);
    for (ResultOutput* output : beforeMonitoring_)
        outputs_->then(*output);
    outputs_->then(monitoring_);
    for (ResultOutput* output : afterMonitoring_)
        outputs_->then(*output);
    session_ = std::make_unique<Session>(test, card_, scheduler_, screen_, sound_, random_, *outputs_);
    const std::filesystem::path folder(std::u8string(test.folder.begin(), test.folder.end()));
    Random& random = random_;
    session_->setTaskReader([&random, folder](Test& t) {
        const auto file = findEntry(folder, "test.txt");
        return file && readTestFile(*file, t, random).loaded();
    });
    screen_.setSession(session_.get());
    session_->openSession();
}

void SessionCommands::interruptTest() {
    if (session_)
        session_->interrupt();
}

} // namespace zv

#include "shell/shell.h"

#include "content/test_folders.h"
#include "content/test_loader.h"
#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/keyboard_layouts.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/screen_services.h"
#include "platform/sound_player.h"
#include "shell/test_selection.h"
#include "show/title_screen.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace zv {

namespace {

constexpr int kTitleFastMs = 100;
constexpr int kTitleSlowMs = 300;
constexpr int kDispatchDelayMs = 1;
constexpr int kSetUpMs = 1;
constexpr int kDissolveSteps = 99;

const char* const kHelpCommand = "Довідка";
const char* const kAboutCommand = "Про програму";
const char* const kClearCommand = "Очистка ";
const char* const kMonitoringCommand = "Моніторинг";

} // namespace

std::string readUserLine(const fs::path& programFolder) {
    const auto file = resolvePath(programFolder, {"Base_I", "user.txt"});
    const auto bytes = file ? readWholeFile(*file, FileKind::SmallText) : std::nullopt;
    if (!bytes)
        return {};
    return bytes->substr(0, bytes->find_first_of("\r\n"));
}

Shell::Shell(ShellState& state, Test& test, Seams seams)
    : state_(state), test_(test), seams_(std::move(seams)) {}

bool Shell::timerRunning(const char* name) const {
    return seams_.scheduler.isActive(name);
}

void Shell::showStrip() {
    seams_.screen.showMenuStrip(strip_);
}

std::vector<StartUpStep> Shell::startUpSteps(const fs::path& programFolder, int screenWidth,
                                             int screenHeight) {
    ShellState& s = state_;
    ShellScreen& screen = seams_.screen;
    std::vector<StartUpStep> steps;
    auto step = [&](const char* name, std::function<void()> run) { steps.push_back({name, std::move(run)}); };

    // The clock reads the local time itself when it is drawn.
    step("readLocalTime", [] {});
    // The strips are placed with the other areas when the window is laid out.
    step("placeStripPictures", [] {});
    step("takeDesktopSnapshot", [&screen, &s, programFolder] {
        screen.takeDesktopSnapshot();
        s.userLine = readUserLine(programFolder);
        s.titleTexts = readTitleTexts(programFolder);
    });
    step("listFonts", [&screen, &s] {
        const auto names = screen.fontNames();
        s.hasWingdings = std::any_of(names.begin(), names.end(),
                                     [](const std::string& n) { return sameFileName(n, "Wingdings"); });
    });
    step("resetProgramState", [this, &s] {
        s.resultLetter = static_cast<char>('A' + seams_.random.uniform(0, 21));
        test_.markClosed();
        s.exiting = false;
        s.titleStep = 0;
        s.menuEnabled = true;
        panelEnabled_ = false;
        chosenCommand_.clear();
    });
    step("sizeWindowToBase", [&s, screenWidth, screenHeight] {
        s.screenWidth = screenWidth;
        s.screenHeight = screenHeight;
    });
    // The picture library builds its pictures on first use.
    step("fillPictureList", [] {});
    step("resetScale", [&s] { s.scale = ScreenScale{}; });
    step("setWindowColours", [&s] {
        s.windowColour = {160, 150, 200};
        s.frameColour = kFrameColour;
    });
    step("setProgramFolder", [&s, programFolder] { s.programFolder = programFolder; });
    // A folder that cannot be created is not reported: the design then simply has no pictures of its own.
    step("createDesignFolders", [&s] { createDesignFolders(s.programFolder, nullptr); });
    step("setDesignDefaults", [&s] {
        s.design = DesignSettings();
        s.testSet = defaultTestSet(s.programFolder);
    });
    step("clearConfigReadOnlyMark", [&s] {
        const auto decor = findEntry(s.programFolder, "Decor");
        if (!decor)
            return;
        if (const auto file = findEntry(*decor, "config_I.ini"))
            makeWritable(*file);
    });
    step("readDesignFile", [&s] {
        loadDesign(s.programFolder, s.design, true);
        const auto sets = listTestSets(s.programFolder);
        s.testSet = currentTestSet(sets, cp1251ToUtf8(s.design.testSet)).value_or(std::string());
        s.fullScreen = s.design.fullScreen;
    });
    step("resetFrameColour", [&s] { s.frameColour = kFrameColour; });
    step("placeWindow", [this, &s, &screen] {
        s.layout = computeScreenLayout(s.screenWidth, s.screenHeight, s.fullScreen, s.design.proportional);
        s.scale = s.layout.scale;
        // The screen saver is held off for the whole run, in a window as well as full screen: a pupil
        // reading a long question must not lose the screen to it.
        seams_.screenServices.takeOver();
        screen.placeWindow(s.layout);
    });
    // The areas, the strips, the row numbers and the hint "Натисніть -->" are laid out with the window.
    step("layOutAreas", [] {});
    step("placeHintLabel", [] {});
    step("checkTransparentStart",
         [&s] { s.transparentStart = s.design.screenBackground == backgroundTransparent(); });
    step("applyDesign", [&s, &screen] {
        if (!s.transparentStart)
            screen.applyDesign(s.design, s.layout);
    });
    step("playStartMusic", [this, &s] {
        // A transparent start plays the music at the window's first paint.
        if (s.transparentStart) {
            if (sound_)
                sound_->setSoundOn(s.design.sound);
        } else {
            playStartMusic();
        }
    });
    step("listTests", [this, &s] {
        test_.markClosed();
        test_.taskCount = 0;
        listTests(s);
        if (!s.transparentStart)
            s.titleStep = 1;
    });
    // The first zoom frame stands in the title image from the start; the others are built as the
    // animation reaches them.
    step("prepareTitleFrames", [this, &s] {
        if (!s.transparentStart && title_)
            title_->prepareTitleFrames();
    });
    step("prepareDiagramPictures", [] {});
    step("startFirstTransition", [this] { startFirstTransition(); });
    step("buildKeyFace", [] {});
    step("showTestSet", [this] { showTestSet(); });
    step("switchKeyboardToUkrainian", [this] {
        if (seams_.keyboardLayouts)
            seams_.keyboardLayouts->activateLayout(KeyboardLayout::Ukrainian);
    });
    // The dispatcher is armed once at start and, with no title highlighted, only tidies up.
    step("armDispatcher", [this] { armDispatcher(); });
    return steps;
}

void Shell::startUp(const fs::path& programFolder, int screenWidth, int screenHeight) {
    for (const auto& step : startUpSteps(programFolder, screenWidth, screenHeight))
        step.run();
}

void Shell::enableMenuTitles() {
    if (state_.testSet != noTestsMarker())
        strip_.setState(MenuTitle::Test, MenuTitleState::Normal);
    strip_.setState(MenuTitle::Design, MenuTitleState::Normal);
    showStrip();
}

void Shell::playStartMusic() {
    if (!sound_)
        return;
    sound_->setSoundOn(state_.design.sound);
    sound_->playMusic("Start", true);
}

void Shell::designChangedMusic() {
    if (!sound_)
        return;
    sound_->setSoundOn(state_.design.sound);
    if (!(sound_->musicPlaying() && state_.design.sound))
        sound_->playMusic("Start", true);
}

void Shell::startTitleAnimation() {
    state_.titleAnimationRunning = true;
    seams_.scheduler.start(kTitleAnimationTimer, kTitleFastMs, false, [this] { titleAnimationTick(); });
}

void Shell::stopTitleAnimation() {
    if (!state_.titleAnimationRunning)
        return;
    seams_.scheduler.stop(kTitleAnimationTimer);
    if (seams_.scheduler.isActive(kTitleDissolveTimer)) {
        seams_.scheduler.stop(kTitleDissolveTimer);
        state_.menuEnabled = true;
    }
    state_.titleAnimationRunning = false;
    state_.titleStep = 10;
    if (title_)
        title_->releaseFrames();
}

void Shell::firstPaint() {
    if (!state_.transparentStart || transparentDesignApplied_)
        return;
    transparentDesignApplied_ = true;
    seams_.screen.applyDesign(state_.design, state_.layout);
    playStartMusic();
    test_.markClosed();
    test_.taskCount = 0;
    // The title image's zoom frames are not made on this path: the animation's first steps show nothing
    // new.
    state_.titleStep = 1;
    startFirstTransition();
}

void Shell::startFirstTransition() {
    // A start on the desktop's own picture has its design only from the window's first paint on.
    if (state_.transparentStart && !transparentDesignApplied_)
        return;
    // The set-up timer runs the transition's frames, the first of its ticks (after the first frame of the
    // window) building the announcement; when the transition has finished with the design start done, it
    // starts the title animation.
    firstTransitionStarted_ = false;
    seams_.scheduler.start(kSessionSetUpTimer, kSetUpMs, false, [this] {
        if (title_ && !firstTransitionStarted_) {
            firstTransitionStarted_ = true;
            title_->startFirstTransition();
        }
        if (title_ && !title_->transitionStep())
            return;
        seams_.scheduler.stop(kSessionSetUpTimer);
        if (state_.titleStep == 1 && !state_.titleAnimationRunning)
            startTitleAnimation();
    });
}

void Shell::titleAnimationTick() {
    const int step = state_.titleStep;
    titleAnimationStep(step);
    if (step == 47)
        enableMenuTitles();
    if (step == 49)
        seams_.scheduler.start(kTitleAnimationTimer, kTitleSlowMs, false, [this] { titleAnimationTick(); });
    state_.titleStep = step >= 57 ? 50 : step + 1;
}

void Shell::titleAnimationStep(int step) {
    TitleScreen* t = title_;
    if (!t)
        return;
    if (step == 1)
        t->loadClassLists();
    else if (step == 2)
        t->buildIdlePicture();
    else if (step == 3)
        startDissolve();
    else if (step == 4)
        t->buildTitlePage(TitlePage::B);
    else if (step == 5)
        t->showBackdropUserLine();
    else if (step >= 6 && step <= 14) {
        // A start on the desktop's picture made no zoom frames: these steps show nothing new.
        if (!state_.transparentStart)
            t->showZoomFrame(step - 5);
    } else if (step == 15) {
        t->releaseZoomFrames();
        t->buildCaptionFrame(1);
    } else if (step == 16)
        t->buildCaptionFrame(2);
    else if (step >= 19 && step <= 39)
        t->showRollingCaption(step - 18);
    else if (step == 40)
        t->showCaptionFrame(2);
    else if (step == 42)
        t->releaseCaptionFrames();
    else if (step == 44 || step == 45)
        t->buildCaptionFrame(step - 41);
    else if (step >= 50 && step <= 57)
        t->showBlinkFrame(step % 2 == 0 ? TitlePage::A : TitlePage::B);
}

void Shell::startDissolve() {
    title_->buildTitlePage(TitlePage::A);
    const std::string effect = normaliseEffect(state_.design.effect);
    if (effect == utf8ToCp1251("Поява") || effect == utf8ToCp1251("Нема")) {
        title_->dissolveStep(kDissolveSteps + 1);
        return;
    }
    // The menu waits while the start panel dissolves in, and so does the animation's next step.
    state_.menuEnabled = false;
    seams_.scheduler.stop(kTitleAnimationTimer);
    dissolveFrame_ = 0;
    seams_.scheduler.start(kTitleDissolveTimer, kSetUpMs, false, [this] {
        title_->dissolveStep(++dissolveFrame_);
        if (dissolveFrame_ < kDissolveSteps)
            return;
        seams_.scheduler.stop(kTitleDissolveTimer);
        state_.menuEnabled = true;
        if (state_.titleAnimationRunning)
            seams_.scheduler.start(kTitleAnimationTimer, kTitleFastMs, false,
                                   [this] { titleAnimationTick(); });
    });
}

void Shell::titlePointerOver(MenuTitle title) {
    strip_.pointerOver(title, timerRunning(kSessionClockTimer));
    showStrip();
}

void Shell::titleClick(MenuTitle title) {
    if (title == MenuTitle::Design) {
        openOptionsFlow();
        return;
    }
    if (!strip_.clickActs(title))
        return;
    if (!state_.menuEnabled && title != MenuTitle::Help)
        return;
    switch (title) {
    case MenuTitle::Test:
        openTestMenu();
        break;
    case MenuTitle::Results:
        openResultsMenu();
        break;
    case MenuTitle::Settings:
        strip_.pressOnly(MenuTitle::Settings);
        showStrip();
        seams_.commands.openSettings();
        break;
    case MenuTitle::Exit:
        requestExit();
        break;
    case MenuTitle::Help:
        strip_.pressOnly(MenuTitle::Help);
        showStrip();
        seams_.commands.openHelp();
        break;
    case MenuTitle::Design:
        break;
    }
}

void Shell::windowClick() {
    if (strip_.pressed(MenuTitle::Results)) {
        strip_.setPressed(MenuTitle::Results, false);
        showStrip();
    }
}

void Shell::openTestMenu() {
    stopTitleAnimation();
    seams_.commands.testMenuOpened();
    strip_.pressOnly(MenuTitle::Test);
    seams_.commands.hidePasswordPrompt();
    showStrip();
    dropDown_.openTests(state_.testNames, state_.scale, seams_.screen.windowGeometry(), seams_.metrics);
    seams_.screen.showDropDown(dropDown_);
}

void Shell::openResultsMenu() {
    seams_.commands.resultsMenuOpened();
    strip_.pressOnly(MenuTitle::Results);
    seams_.commands.hidePasswordPrompt();
    strip_.setState(MenuTitle::Settings, MenuTitleState::Disabled);
    showStrip();
    const bool monitoring = testOpen() && hasMonitoringData(openFolder_);
    dropDown_.openResults(resultNames_, strip_.resultCount(), monitoring, state_.scale,
                          seams_.screen.windowGeometry(), seams_.screen.titleLeft(MenuTitle::Results),
                          seams_.metrics);
    seams_.screen.showDropDown(dropDown_);
}

void Shell::openOptionsFlow() {
    if (!strip_.clickActs(MenuTitle::Design) || !state_.menuEnabled) {
        strip_.setPressed(MenuTitle::Design, false);
        showStrip();
        return;
    }
    strip_.setPressed(MenuTitle::Design, true);
    strip_.setPressed(MenuTitle::Help, false);
    strip_.setPressed(MenuTitle::Test, false);
    showStrip();
    stopTitleAnimation();
    // Like the commands of the drop-down, the dialog opens after the click handler has returned.
    seams_.scheduler.start(kOptionsOpenerTimer, kDispatchDelayMs, true, [this] {
        seams_.scheduler.stop(kOptionsOpenerTimer);
        if (strip_.clickActs(MenuTitle::Design))
            seams_.commands.openOptions();
    });
}

void Shell::itemPointerOver(int label) {
    if (!dropDown_.shown())
        return;
    dropDown_.pointerOver(label);
    seams_.screen.showDropDown(dropDown_);
}

void Shell::itemClick(int label) {
    if (!dropDown_.shown() || label < 1 || label > DropDownMenu::kLabelCount)
        return;
    const DropDownLabel& item = dropDown_.label(label);
    if (!item.visible || !item.enabled || label == DropDownMenu::kSeparator)
        return;
    if (dropDown_.kind() == DropDownKind::Results && label == DropDownMenu::kNextPage) {
        if (strip_.clickActs(MenuTitle::Results)) {
            dropDown_.nextPage(seams_.metrics);
            seams_.screen.showDropDown(dropDown_);
        }
        return;
    }
    chosenCommand_ = item.caption;
    dropDown_.label(DropDownMenu::kChosen).caption = chosenCommand_;
    dropDown_.close();
    seams_.screen.hideDropDown();
    strip_.setPressed(MenuTitle::Test, false);
    showStrip();
    armDispatcher();
}

void Shell::dropDownClosed() {
    if (!dropDown_.shown())
        return;
    dropDown_.close();
    strip_.setPressed(MenuTitle::Test, false);
    showStrip();
}

void Shell::armDispatcher() {
    seams_.scheduler.start(kMenuDispatcherTimer, kDispatchDelayMs, true, [this] { dispatchCommand(); });
}

void Shell::dispatchCommand() {
    seams_.scheduler.stop(kMenuDispatcherTimer);
    seams_.commands.hideMonitoring();
    MenuTitle title{};
    if (!strip_.anyHighlighted(&title))
        return;
    switch (title) {
    case MenuTitle::Design:
        seams_.commands.reapplyDesign();
        designChangedMusic();
        break;
    case MenuTitle::Test:
        if (chosenCommand_ == kHelpCommand) {
            seams_.commands.openHelp();
        } else if (chosenCommand_ == kAboutCommand) {
            if (!testOpen() && strip_.state(MenuTitle::Design) != MenuTitleState::Disabled)
                seams_.screen.showIdlePanel();
            seams_.screen.showAbout();
        } else if (state_.menuEnabled && !timerRunning(kSessionSetUpTimer)) {
            chooseTest(chosenCommand_);
        }
        break;
    case MenuTitle::Results:
        if (chosenCommand_ == kClearCommand) {
            if (seams_.commands.passwordIsDefault())
                seams_.commands.clearResults();
            else
                seams_.commands.askPassword(chosenCommand_);
        } else if (chosenCommand_ == kMonitoringCommand) {
            if (seams_.commands.passwordIsDefault())
                seams_.commands.showMonitoring();
            else
                seams_.commands.askPassword(chosenCommand_);
        } else {
            seams_.commands.startReview(chosenCommand_);
        }
        strip_.setPressed(MenuTitle::Results, false);
        showStrip();
        break;
    default:
        break;
    }
}

void Shell::chooseTest(const std::string& name) {
    if (name.empty())
        return;
    strip_.setState(MenuTitle::Design, MenuTitleState::Disabled);
    strip_.setState(MenuTitle::Settings, MenuTitleState::Normal);
    const auto folder = testFolder(state_.programFolder, state_.testSet, name);
    TestReadResult read;
    if (folder) {
        read = loadTest(*folder, test_, seams_.random);
        if (read.closeTest)
            test_.folder.clear();
    } else {
        read.message = noDataMessage();
        read.closeTest = true;
    }
    openFolder_ = folder && testOpen() ? *folder : fs::path();
    resultNames_ = testOpen() ? listResultNames(openFolder_) : std::vector<std::string>();
    strip_.setResultCount(static_cast<int>(resultNames_.size()));
    strip_.setState(MenuTitle::Results,
                    resultNames_.empty() ? MenuTitleState::Disabled : MenuTitleState::Normal);
    if (read.greySettingsAndResults) {
        strip_.setState(MenuTitle::Settings, MenuTitleState::Disabled);
        strip_.setState(MenuTitle::Results, MenuTitleState::Disabled);
    }
    showStrip();
    if (!read.message.empty())
        seams_.screen.showMessage(read.message);
    if (read.loaded())
        seams_.commands.testOpened();
}

void Shell::refreshResults() {
    resultNames_ = testOpen() ? listResultNames(openFolder_) : std::vector<std::string>();
    strip_.setResultCount(static_cast<int>(resultNames_.size()));
    strip_.setState(MenuTitle::Results,
                    resultNames_.empty() ? MenuTitleState::Disabled : MenuTitleState::Normal);
    showStrip();
}

void Shell::showTestSet() {
    seams_.screen.showTestSetTitle(state_.testSet, testSetTitleFontSize(state_.testSet, state_.scale));
}

bool Shell::insideExitButton(ExitButton b, int x, int y) const {
    const ScreenScale& s = state_.scale;
    if (!(s.y(20) < y && y < s.y(75)))
        return false;
    if (b == ExitButton::Leave)
        return s.x(185) < x && x < s.x(255);
    return s.x(85) < x && x < s.x(155);
}

void Shell::requestExit() {
    seams_.commands.hidePasswordPrompt();
    if (timerRunning(kSessionEndAnimationTimer))
        return;
    if (timerRunning(kSessionSetUpTimer) || !state_.menuEnabled || state_.exiting)
        return;
    if (timerRunning(kSessionClockTimer)) {
        seams_.commands.interruptTest();
        return;
    }
    labelShown_ = {true, true};
    if (!testOpen()) {
        restoreDesktopAndQuit();
        return;
    }
    strip_.setState(MenuTitle::Test, MenuTitleState::Disabled);
    strip_.setState(MenuTitle::Settings, MenuTitleState::Disabled);
    strip_.setState(MenuTitle::Results, MenuTitleState::Disabled);
    showStrip();
    state_.exiting = true;
    if (sound_)
        sound_->playSound("end");
    seams_.screen.showExitConfirmation();
    panelEnabled_ = true;
}

void Shell::exitPointerMove(int x, int y) {
    if (!panelEnabled_)
        return;
    for (ExitButton b : {ExitButton::Leave, ExitButton::Stay}) {
        bool& shown = labelShown_[b == ExitButton::Leave ? 0 : 1];
        const bool inside = insideExitButton(b, x, y);
        if (inside != shown) {
            shown = inside;
            seams_.screen.showExitLabel(b, inside);
        }
    }
}

void Shell::exitChoice(int x, int y) {
    if (!panelEnabled_)
        return;
    if (insideExitButton(ExitButton::Leave, x, y)) {
        restoreDesktopAndQuit();
        return;
    }
    if (insideExitButton(ExitButton::Stay, x, y))
        returnFromExit();
}

void Shell::returnFromExit() {
    if (!state_.exiting)
        return;
    panelEnabled_ = false;
    if (!seams_.commands.pupilNameListShown()) {
        strip_.setState(MenuTitle::Test, MenuTitleState::Normal);
        if (!seams_.commands.skipOffered())
            strip_.setState(MenuTitle::Settings, MenuTitleState::Normal);
        if (strip_.resultsCarryCount())
            strip_.setState(MenuTitle::Results, MenuTitleState::Normal);
    }
    strip_.setState(MenuTitle::Exit, MenuTitleState::Normal);
    showStrip();
    state_.exiting = false;
    labelShown_ = {false, false};
    seams_.screen.showIdlePanel();
}

void Shell::setTitleState(MenuTitle title, MenuTitleState state) {
    strip_.setState(title, state);
    showStrip();
}

void Shell::releaseTitle(MenuTitle title) {
    strip_.setPressed(title, false);
    showStrip();
}

void Shell::restoreDesktopAndQuit() {
    quitting_ = true;
    seams_.screenServices.giveBack();
    seams_.screen.quit();
}

} // namespace zv

#pragma once

namespace zv {

// The timers the shell runs.
inline constexpr const char* kMenuDispatcherTimer = "menuDispatcher";
inline constexpr const char* kOptionsOpenerTimer = "optionsOpener";
inline constexpr const char* kTitleAnimationTimer = "titleAnimation";
// The start panel's dissolve at the title animation's step 3, one frame a tick.
inline constexpr const char* kTitleDissolveTimer = "titleDissolve";
inline constexpr const char* kCaptionAnimationTimer = "captionAnimation"; // about and help captions
// The session's timers the shell looks at, by the names the session gives them (session/session.h).
inline constexpr const char* kSessionSetUpTimer = "setup";
inline constexpr const char* kSessionClockTimer = "clock";
inline constexpr const char* kSessionEndAnimationTimer = "endAnimation";

} // namespace zv

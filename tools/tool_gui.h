#pragma once

namespace zv::tool {

// Commands that draw need an application object for fonts and pictures; the tool has no window, so it
// runs on the offscreen platform unless one is asked for. Safe to call more than once.
void ensureGuiApplication();

} // namespace zv::tool

#pragma once

#include <string>
#include <string_view>

namespace zv {

// Teachers keep a task's longer text in D<n>.rtf. Mostly that is plain text under an .rtf name, shown line
// by line as it stands; a file saved by a word processor is real RTF, whose control words would mean
// nothing to a pupil. Such a file is turned into its plain text here.

// True when `bytes` is an RTF document (it begins with "{\rtf").
bool isRtfDocument(std::string_view bytes);

// The text of an RTF document as Windows-1251 bytes, one paragraph or line break per "\n": \par, \line
// and a backslash before a line end end lines; \tab is a tab; \'xx is the byte xx; \uN is the character N
// (or '?' when Windows-1251 has none), with the \ucN fallback characters after it skipped; \emdash,
// \bullet, the quotes and the like become their Windows-1251 bytes; groups that hold no text (font and
// colour tables, style sheets, pictures, objects, fields' instructions, document information and every
// "{\*..." group) are left out, and other control words are dropped. Never fails: damaged input gives
// whatever text could be read.
std::string rtfToPlainText(std::string_view bytes);

} // namespace zv

// The Japanese locales the tests run the programs under. A system seldom has them
// installed (CI has none), so localedef builds each from the locales package's sources,
// once for the whole build folder, into a directory that LOCPATH points the programs to.
#pragma once

#include <string>
#include <vector>

enum class JapaneseLocale { UTF8, SHIFT_JIS };

// "ja_JP.UTF-8" or "ja_JP.SJIS".
const char* locale_name(JapaneseLocale locale);

// "LOCPATH=...", where the C library finds the locale; empty when localedef cannot
// build it here (then the test skips).
std::string locale_path(JapaneseLocale locale);

// The entries that make a program run under the locale as a Japanese desktop sets it:
// its LOCPATH and LANG, with LANGUAGE, LC_ALL, LC_MESSAGES and LC_CTYPE empty. Empty
// when the locale cannot be built.
std::vector<std::string> japanese_environment(JapaneseLocale locale);

// The C library's own text for the error number, as a program started with the
// environment entries (added to ours) writes it: translated, in the locale's encoding.
std::string system_reason(int error, const std::vector<std::string>& environment);

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The game's title, resolved once from the text table at start. It names the window and the
// per-user folder that holds the profiles, the saves and the crash reports.
const std::u16string& GameTitle();
void SetGameTitle(std::u16string_view title);

// The folder a game without a title keeps its files in, below the program's own folder:
// the per-user folder is never the program's folder itself, which every title shares.
constexpr const char* kUntitledFolderName = "Untitled";

// The title as one folder name: '/' (and NUL) become '_'; an empty title, "." or ".." give
// kUntitledFolderName.
std::string PerUserFolderName(std::u16string_view title);

// $XDG_DATA_HOME/Vorrel/<PerUserFolderName(title)> (see platform::files::PerUserFolder); not
// created here.
std::filesystem::path PerUserFolder();

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The game's title, resolved once from the text table at start. It names the window and the
// per-user folder that holds the profiles, the saves and the crash reports.
const std::u16string& GameTitle();
void SetGameTitle(std::u16string_view title);

// $XDG_DATA_HOME/Vorrel/<title> (see platform::files::PerUserFolder); not created here.
std::filesystem::path PerUserFolder();

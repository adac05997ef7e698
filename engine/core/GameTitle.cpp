/*
 * Keeps the title in one function-local string and derives the per-user folder from it on each
 * call, so SetGameTitle must run before PerUserFolder for the title to count.
 */
#include "engine/core/GameTitle.h"

#include "engine/data/Strings.h"
#include "platform/Files.h"

namespace {
std::u16string& TitleStorage() {
    static std::u16string title;
    return title;
}
} // namespace

const std::u16string& GameTitle() {
    return TitleStorage();
}

void SetGameTitle(std::u16string_view title) {
    TitleStorage().assign(title);
}

std::string PerUserFolderName(std::u16string_view title) {
    std::string name = Utf8FromWide(title);
    // The title comes from content: it names one folder and can never lead elsewhere.
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    // Tested after the replacement: a title of "/" is "_" by now and passes.
    if (name.empty() || name == "." || name == "..")
        return kUntitledFolderName;
    return name;
}

std::filesystem::path PerUserFolder() {
    return platform::files::PerUserFolder(PerUserFolderName(GameTitle()));
}

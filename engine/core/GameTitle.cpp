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

std::filesystem::path PerUserFolder() {
    return platform::files::PerUserFolder(Utf8FromWide(GameTitle()));
}

// The story told in a level: comics of both kinds, classic ("comics_data") and action-driven
// ("comics_data2"), and dialogue data. The input's first part is a level file (the demo aspect
// level's "levels/demo_aspects.xml", which holds its comics and dialogues), the second
// "common_dialogs.xml", the dialogues every level shares. The level's aspects are built on
// them; each comics the level file names (then the list of them) is played and clicked
// through, then each dialogue the files name; last the state is saved and loaded back.
#include "engine/data/XmlDocument.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"
#include "tests/game/support/AspectHostScene.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxIds = 4;

// The ids of the first few "comics" elements of the level file's comics sections.
std::vector<std::u16string> ComicsIds(const TiXmlDocument& document) {
    std::vector<std::u16string> ids;
    const TiXmlElement* level = document.RootElement();
    for (const char* section : {"comics_data", "comics_data2"}) {
        const TiXmlElement* data = level ? level->FirstChildElement(section) : nullptr;
        for (const TiXmlElement* list = data ? data->FirstChildElement() : nullptr; list && ids.size() < kMaxIds;
             list = list->NextSiblingElement()) {
            for (const TiXmlElement* comics = list->FirstChildElement("comics"); comics && ids.size() < kMaxIds;
                 comics = comics->NextSiblingElement("comics"))
                ids.push_back(XmlAttributeUtf8(comics, "id"));
        }
    }
    return ids;
}

// The ids of the first few elements with an "id" two levels below the root: dialogues sit in a
// section of their file.
void CollectDialogIds(const TiXmlDocument& document, std::vector<std::u16string>& ids) {
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* section = root ? root->FirstChildElement() : nullptr; section;
         section = section->NextSiblingElement()) {
        for (const TiXmlElement* dialog = section->FirstChildElement(); dialog && ids.size() < 2 * kMaxIds;
             dialog = dialog->NextSiblingElement())
            if (dialog->Attribute("id"))
                ids.push_back(XmlAttributeUtf8(dialog, "id"));
    }
}

} // namespace

VORREL_FUZZ_TARGET(game_story) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 2);
    std::vector<gamefuzz::EntryBytes> replaced{{u"data\\scr_eng\\levels\\demo_aspects.xml", parts[0]}};
    if (parts.size() > 1)
        replaced.emplace_back(u"data\\scr_eng\\common_dialogs.xml", parts[1]);
    gamefuzz::NewInput(replaced, {u"levels/demo_aspects_texts.xml"});

    std::vector<std::u16string> comics;
    std::vector<std::u16string> dialogs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        TiXmlDocument document;
        if (!ParseXmlText(document, parts[i], "story.xml", TIXML_DEFAULT_ENCODING))
            continue;
        if (i == 0)
            comics = ComicsIds(document);
        CollectDialogIds(document, dialogs);
    }

    AspectHostScene host;
    if (!host.Init())
        return 0;
    std::uint32_t now = 1000;
    for (const std::u16string& id : comics) {
        host.PlayComics(id);
        gamefuzz::Play(host, now, 30);
    }
    if (!comics.empty()) {
        host.PlayComicsList(comics, true);
        gamefuzz::Play(host, now, 30);
    }
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        host.StartDialog(dialogs[i], i % 2 == 1, i % 3 == 2 ? 100 : -1);
        gamefuzz::Play(host, now, 30);
    }
    TiXmlDocument saved;
    if (host.SaveGame(saved))
        host.LoadGame(&saved);
    gamefuzz::Play(host, now, 6);
    return 0;
}

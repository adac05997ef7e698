/*
 * Chooses how a dialogue file is read from the ending of its name and stores what that reading
 * yields. Load sets the default sound and the source name before either form is read, since
 * warnings quote that name. AddActor and AddDialogGroup hand back vector positions, and such
 * positions are how phrases refer to actors.
 */
#include "engine/data/GameDialogSystem.h"

#include "engine/data/DialogScriptReader.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"

#include <utility>

bool EGameDialogSystem::Load(std::u16string_view fileName, std::u16string_view defaultSound) {
    m_defaultSound = defaultSound;
    std::u16string path = u"data/scr_eng/";
    path += fileName;
    ConvertSlashes(path, false);
    m_sourceName = Utf8FromWide(path);
    // Case-sensitive on purpose: "X.XML" is a text script.
    if (fileName.ends_with(u".xml")) {
        return LoadXml(path);
    }
    return LoadScript(path);
}

int EGameDialogSystem::AddActor(std::u16string name, std::u16string text) {
    m_actors.push_back(DialogActor{std::move(name), std::move(text)});
    return static_cast<int>(m_actors.size()) - 1;
}

// Scans from the front with an exact comparison, so the first of two equal names is found; -1
// means no such actor.
int EGameDialogSystem::FindActor(std::u16string_view name) const {
    for (size_t i = 0; i < m_actors.size(); ++i) {
        if (m_actors[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int EGameDialogSystem::AddDialogGroup(const DialogGroup& group) {
    m_groups.push_back(group);
    return static_cast<int>(m_groups.size()) - 1;
}

bool EGameDialogSystem::LoadScript(const std::u16string& path) {
    ETextFileReader reader;
    if (!reader.Open(path, true)) {
        engine::LogWarning("%s: dialogue script not found in the pack", m_sourceName.c_str());
        return false;
    }
    // Load's success depends on the file opening, not on what it contains.
    DialogScriptReader(*this, reader, m_sourceName).Read();
    return true;
}

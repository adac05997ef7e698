#pragma once

#include "engine/data/DialogRecords.h"
#include "engine/data/NamedEventStore.h"

#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;
class ETextFileReader;

// What a dialogue file fills: actors, the named events (with the store operations) and the
// dialogue groups. A file name ending in ".xml" is read as a "game_dialog_system" document,
// any other as a text script; both come from the pack only.
class EGameDialogSystem : public NamedEventStore {
public:
    static constexpr std::u16string_view kDefaultSound = u"dialogs\\empty_sound.wav";

    // Reads "data/scr_eng/" + fileName. False when the file is missing or the XML is broken;
    // content that is only partly wrong loads what it can, with a warning per skipped entry.
    bool Load(std::u16string_view fileName, std::u16string_view defaultSound);

    // Appends without a duplicate check; returns the new index.
    int AddActor(std::u16string name, std::u16string text);
    int FindActor(std::u16string_view name) const;
    int AddDialogGroup(const DialogGroup& group);

    const std::u16string& GetDefaultSound() const { return m_defaultSound; }
    const std::vector<DialogActor>& GetActors() const { return m_actors; }
    const std::vector<DialogGroup>& GetDialogGroups() const { return m_groups; }

private:
    bool LoadXml(const std::u16string& path);
    void ReadXmlActors(const TiXmlElement& root);
    void ReadXmlEvents(const TiXmlElement& root);
    void ReadXmlGroups(const TiXmlElement& root);
    bool ReadXmlGroup(const TiXmlElement& groupElement, DialogGroup& group) const;
    GameDialog ReadXmlDialog(const TiXmlElement& dialogElement) const;
    void ReadXmlTerms(const TiXmlElement* parent, std::vector<DialogTerm>& terms) const;
    void ReadXmlPhrases(const TiXmlElement* phrasesElement, std::vector<GameDialogPhrase>& phrases) const;

    bool LoadScript(const std::u16string& path);

    std::u16string m_defaultSound{kDefaultSound};
    std::vector<DialogActor> m_actors;
    std::vector<DialogGroup> m_groups;
};

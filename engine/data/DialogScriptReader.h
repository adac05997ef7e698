#pragma once

#include "engine/data/DialogRecords.h"

#include <string>
#include <vector>

class EGameDialogSystem;
class ETextFileReader;

// Runs the text script form of a dialogue file into a dialogue system: top-level "AddActor",
// "AddEvent" and "Dialogs" commands, groups and dialogues in brace-delimited bodies. A body
// missing its "}" runs to the end of the file and is dropped; whatever was completed stays.
class DialogScriptReader {
public:
    DialogScriptReader(EGameDialogSystem& system, ETextFileReader& reader, std::string fileName);
    void Read();

private:
    // Each body reader returns true when its "}" closed it, false at the end of the file.
    bool NextKeyword(std::u16string& keyword);
    void PushBack(std::u16string keyword);
    bool SkipToOpenBrace();

    void ReadActor();
    void ReadEvent();
    void ReadGroup();
    bool ReadGroupBody(DialogGroup& group);
    bool ReadDialogBody(GameDialog& dialog);
    bool ReadTerm(DialogTerm& term);
    bool ReadPhrase(GameDialogPhrase& phrase);
    bool ReadSelectPlace(DialogSelectPlace& place);
    bool ReadRandomPlace(std::vector<GameDialogPhrase>& phrases);
    bool ReadTextLines(std::vector<std::u16string>& lines);

    EGameDialogSystem& m_system;
    ETextFileReader& m_reader;
    std::string m_fileName;
    std::u16string m_pending;
    bool m_hasPending = false;
};

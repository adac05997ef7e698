#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class TiXmlElement;

// Which collect screens have finished their find list: 0 it still runs, 1 it was completed.
// "other_screen" stands for every screen without an entry of its own.
class ScreenStageTable {
public:
    static constexpr std::u16string_view kOtherScreen = u"other_screen";

    ScreenStageTable();

    void SetStage(const std::u16string& screenId, int stage);
    // The screen's stage, else the stage of "other_screen", else -1.
    int GetStage(std::u16string_view screenId) const;
    // Appends "stages" with one "stage" ("screen", "state") per entry in id order. False
    // without a parent.
    bool Save(TiXmlElement* parent) const;
    // Sets every "stages" > "stage" of the parent; entries not in it keep their stages. False
    // without a parent or a "stages" element.
    bool Load(const TiXmlElement* parent);

    const std::map<std::u16string, int, std::less<>>& GetStages() const { return m_stages; }

private:
    std::map<std::u16string, int, std::less<>> m_stages;
};

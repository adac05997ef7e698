// The title card: when its lines fade in, stay and fade out together, what a press does before
// and during the fade-in, the short first line that takes the second one's text, and its one
// end event.
#include "game/story/FirstTitle.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "tests/game/story/TitlesTestEnv.h"
#include "tests/support/Packs.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace titlestest {
namespace {

constexpr std::uint32_t kFirstUpdate = 1000;
constexpr std::uint32_t kStep = 20;

// Three lines that do not join: the first is wider than 405 pixels in the title font.
const std::string kLongTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<texts language="rus">
  <text id="id_first_title_1"><value>A long first line of the title card</value></text>
  <text id="id_first_title_2"><value>The second line</value></text>
  <text id="id_first_title_3"><value>The third line</value></text>
</texts>)";

class FirstTitleTest : public TitlesTest {
protected:
    void UseTexts(const std::string& texts) {
        if (!texts.empty())
            OpenDemoPackWith({{u"data\\scr_eng\\level00_mm_texts.xml", texts}});
        ETextTable::Instance().Load(u"rus", u"level00_mm_texts.xml");
    }

    // The opening's three lines with the given hold, built.
    void AddOpeningLines(CFirstTitle& title, int hold) {
        title.AddLine(u"id_first_title_1", {200, 300}, 500, hold);
        title.AddLine(u"id_first_title_2", {200, 350}, 3000, hold);
        title.AddLine(u"id_first_title_3", {550, 400}, 5500, hold);
        ASSERT_TRUE(title.Init());
        title.Subscribe(CFirstTitle::kEventFinished, &m_events);
    }

    // Updates from `from` to `to`, noting when each line enters each state and when events come.
    void Run(CFirstTitle& title, std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t <= to; t += kStep) {
            title.Update(t);
            const auto& lines = title.GetLines();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto key = std::make_pair(static_cast<int>(i), lines[i].state);
                if (!m_entered.count(key))
                    m_entered[key] = t;
                m_maxAlpha[static_cast<int>(i)] =
                    std::max<int>(m_maxAlpha[static_cast<int>(i)], lines[i].font->GetAlpha());
            }
            while (m_eventTimes.size() < m_events.codes.size())
                m_eventTimes.push_back(t);
        }
    }

    std::uint32_t Entered(int line, int state) const {
        const auto found = m_entered.find({line, state});
        return found == m_entered.end() ? 0u : found->second;
    }

    EventLog m_events;
    std::map<std::pair<int, int>, std::uint32_t> m_entered;
    std::map<int, int> m_maxAlpha;
    std::vector<std::uint32_t> m_eventTimes;
};

TEST_F(FirstTitleTest, ATitleWithoutLinesEndsAtItsFirstUpdate) {
    CFirstTitle title;
    EXPECT_EQ(title.AddLine(nullptr, {0, 0}, 0, 0), -1);
    ASSERT_TRUE(title.Init());
    title.Subscribe(CFirstTitle::kEventFinished, &m_events);
    Run(title, kFirstUpdate, kFirstUpdate + 100);
    EXPECT_EQ(m_events.codes, std::vector<int>{0});
    EXPECT_EQ(m_eventTimes, std::vector<std::uint32_t>{kFirstUpdate});
    EXPECT_EQ(m_events.senders[0], static_cast<event_system::CEventPublisher*>(&title));
    EXPECT_TRUE(title.IsFinished());
}

TEST_F(FirstTitleTest, LinesFadeInAtTheirDelaysAndOutTogetherThreeSecondsAfterTheLast) {
    UseTexts(kLongTexts);
    CFirstTitle title;
    AddOpeningLines(title, 0);
    ASSERT_EQ(title.GetLines().size(), 3u);
    Run(title, kFirstUpdate, kFirstUpdate + 20000);

    // The first update at which more than the delay has passed starts the 4 s fade-in.
    EXPECT_EQ(Entered(0, TitleLine::kShown), kFirstUpdate + 520);
    EXPECT_EQ(Entered(1, TitleLine::kShown), kFirstUpdate + 3020);
    EXPECT_EQ(Entered(2, TitleLine::kShown), kFirstUpdate + 5520);
    // The last line is fully shown 4 s (and the fade's start steps) later; 3 s after that the
    // title dismisses itself, and every line starts its 1 s fade-out in the same update.
    const std::uint32_t dismissed = Entered(2, TitleLine::kDismissed);
    EXPECT_EQ(dismissed, kFirstUpdate + 5520 + 4060 + 3020);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(Entered(line, TitleLine::kDismissed), dismissed);
        EXPECT_EQ(Entered(line, TitleLine::kFadingOut), dismissed + 40);
        EXPECT_EQ(m_maxAlpha[line], 255);
    }
    ASSERT_EQ(m_eventTimes.size(), 1u);
    EXPECT_EQ(m_eventTimes[0], dismissed + 40 + 1060);
    for (const TitleLine& line : title.GetLines())
        EXPECT_EQ(line.font->GetAlpha(), 0);
    // However long it runs afterwards, the event came once.
    Run(title, kFirstUpdate + 20020, kFirstUpdate + 30000);
    EXPECT_EQ(m_events.codes.size(), 1u);
}

TEST_F(FirstTitleTest, APressBeforeALineFadesInMeansItIsNeverSeen) {
    UseTexts(kLongTexts);
    CFirstTitle title;
    AddOpeningLines(title, 0);
    Run(title, kFirstUpdate, kFirstUpdate + 200);
    EXPECT_EQ(title.OnLButtonDown(10, 10, 1), -1);
    Run(title, kFirstUpdate + 220, kFirstUpdate + 5000);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(m_maxAlpha[line], 0) << line;
    ASSERT_EQ(m_eventTimes.size(), 1u);
    EXPECT_EQ(m_eventTimes[0], kFirstUpdate + 220 + 20 + 1060);
}

TEST_F(FirstTitleTest, LinesPressedWhileFadingInKeepFadingInDuringTheirHold) {
    UseTexts(kLongTexts);
    CFirstTitle title;
    AddOpeningLines(title, 2000);
    Run(title, kFirstUpdate, kFirstUpdate + 2000);
    const int before = title.GetLines()[0].font->GetAlpha();
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 255);
    title.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(title.GetLines()[0].state, TitleLine::kDismissed);
    EXPECT_EQ(title.GetLines()[0].wait, 2000);
    // A second press changes nothing.
    title.OnLButtonDown(0, 0, 0);
    Run(title, kFirstUpdate + 2020, kFirstUpdate + 3960);
    EXPECT_GT(title.GetLines()[0].font->GetAlpha(), before);
    EXPECT_EQ(title.GetLines()[0].state, TitleLine::kDismissed);
    // Line 2 had not started: it waits its hold invisible, then fades from 0 to 0.
    EXPECT_EQ(m_maxAlpha[1], 0);
    Run(title, kFirstUpdate + 3980, kFirstUpdate + 8000);
    EXPECT_EQ(Entered(0, TitleLine::kFadingOut), kFirstUpdate + 2020 + 2020);
    EXPECT_EQ(m_events.codes.size(), 1u);
}

TEST_F(FirstTitleTest, AShortFirstLineTakesTheSecondOnesTextAndLaterLinesMoveUp) {
    UseTexts({});
    CFirstTitle title;
    AddOpeningLines(title, 0);
    ASSERT_EQ(title.GetLines().size(), 2u);
    EXPECT_EQ(title.GetLines()[0].text, u"Arizona, 1887. The dig site.");
    EXPECT_EQ(title.GetLines()[0].position.y, 300.0f);
    EXPECT_EQ(title.GetLines()[0].wait, 500);
    EXPECT_EQ(title.GetLines()[1].text, u"A letter is coming...");
    EXPECT_EQ(title.GetLines()[1].position.x, 550.0f);
    EXPECT_EQ(title.GetLines()[1].position.y, 350.0f);
    EXPECT_EQ(title.GetLines()[1].wait, 5500);
}

// Only a first line narrower than 405 pixels takes the second one's text. The title's font here
// has two letters, 'a' one pixel wide and 'b' a hundred, so that a line can be any width.
TEST_F(FirstTitleTest, OnlyAFirstLineNarrowerThan405PixelsTakesTheSecond) {
    const std::vector<std::uint8_t> page = testsupport::SolidPng(64, 64, 0xFFFFFFFFu);
    const std::string font =
        R"(<font><common lineHeight="40" base="30" scaleW="64" scaleH="64" pages="1"/>
  <pages><page id="0" file="two_letters.png"/></pages>
  <chars count="2">
    <char id="97" x="1" y="1" width="1" height="30" xoffset="0" yoffset="0" xadvance="1" page="0"/>
    <char id="98" x="1" y="1" width="15" height="30" xoffset="0" yoffset="0" xadvance="100" page="0"/>
  </chars></font>)";
    const struct {
        const char* first;
        float width;
        bool joins;
    } rows[] = {
        {"bbbbaaaa", 404.0f, true},
        {"bbbbaaaaa", 405.0f, false},
        {"bbbbaaaaaa", 406.0f, false},
        {"a", 1.0f, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        OpenDemoPackWith({{u"data\\fonts\\coronet40.xml", font},
                          {u"data\\tex\\fonts\\two_letters.png", std::string(page.begin(), page.end())},
                          {u"data\\scr_eng\\level00_mm_texts.xml",
                           std::string("<texts language=\"rus\"><text id=\"id_first_title_1\"><value>") + row.first +
                               "</value></text><text id=\"id_first_title_2\"><value>ab</value></text>"
                               "<text id=\"id_first_title_3\"><value>b</value></text></texts>"}});
        ETextTable::Instance().Load(u"rus", u"level00_mm_texts.xml");
        CFirstTitle title;
        AddOpeningLines(title, 0);
        const auto& lines = title.GetLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].font->GetTextWidth(WideFromUtf8(row.first)), row.width);
        ASSERT_EQ(lines.size(), row.joins ? 2u : 3u);
        EXPECT_EQ(lines[0].text, WideFromUtf8(row.first) + (row.joins ? u"ab" : u""));
        // The third line moves up 50 pixels when the first two joined.
        EXPECT_EQ(lines.back().position.y, row.joins ? 350.0f : 400.0f);
    }
}

TEST_F(FirstTitleTest, AnIdWithoutATextShowsTheId) {
    UseTexts({});
    CFirstTitle title;
    title.AddLine(u"id_first_title_missing", {10, 20}, 0, 0);
    ASSERT_TRUE(title.Init());
    ASSERT_EQ(title.GetLines().size(), 1u);
    EXPECT_EQ(title.GetLines()[0].text, u"id_first_title_missing");
}

} // namespace
} // namespace titlestest

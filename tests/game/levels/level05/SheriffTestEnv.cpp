#include "tests/game/levels/level05/SheriffTestEnv.h"

#include "game/levels/level05/Level05Names.h"
#include "game/scene/ScreenItem.h"

#include <algorithm>

namespace level05test {

bool SheriffTest::Build(bool applySave, int startValue) {
    m_host.Game().Command(kCmdSetSceneParameter, startValue);
    return BuildLevel(applySave);
}

void SheriffTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    m_level->UpdateContactObjectActions(m_now);
    m_now += ms;
}

void SheriffTest::SkipDialog() {
    if (m_level->IsDialogRunning())
        m_level->CancelDialog();
}

std::vector<std::string> SheriffTest::Warnings() const {
    static const char* const kShared[] = {"ps_button_in_mechanism.xml", "sg_010-drop.ogg", "s4_002.ogg", "sg_018.ogg"};
    std::vector<std::string> own;
    for (const std::string& line : m_warnings) {
        const bool shared = std::any_of(std::begin(kShared), std::end(kShared),
                                        [&](const char* name) { return line.find(name) != std::string::npos; });
        if (!shared)
            own.push_back(line);
    }
    return own;
}

bool SheriffTest::Played(const char16_t* cue) const {
    const auto& log = m_level->GetCueLog();
    return std::find(log.begin(), log.end(), std::u16string(cue)) != log.end();
}

bool SheriffTest::Said(const char16_t* remark) const {
    const auto& log = m_level->GetRemarkLog();
    return std::find(log.begin(), log.end(), std::u16string(remark)) != log.end();
}

void SheriffTest::Hold(const char16_t* itemId) {
    CScreenItem* item = m_level->FindItem(itemId, -1, false);
    ASSERT_NE(item, nullptr);
    if (m_level->InterfacePanelScene::FindItemSlot(item, 0, true) == -1)
        m_level->TakeItemInstantly(itemId);
    m_level->InterfacePanelScene::SetHeldItem(item, false, false);
}

void SheriffTest::OpenPiecesStage() {
    // The glass off, the three candles lit with the matches, the wait, the paper on the glass.
    m_level->OnLButtonDown(550, 500, 1);
    ASSERT_EQ(m_level->GetBoxState(), Level005Scene_Sherif::kBoxCandles);
    PassFor(400);
    SkipDialog();
    for (int candle = 0; candle < 3; ++candle) {
        Hold(level05::kItemMatches);
        const level05::BoxRect& rect = level05::kCandleRects[static_cast<std::size_t>(candle)];
        m_level->OnLButtonDown(rect.left + 5, rect.top + 5, 1);
    }
    ASSERT_EQ(m_level->GetBoxState(), Level005Scene_Sherif::kBoxCandlesLit);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxGlassLit; }, 3000));
    SkipDialog();
    Hold(level05::kItemPapers);
    m_level->OnLButtonDown(550, 500, 1);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxPieces; }, 3000));
    SkipDialog();
    PassFor(600);
    SkipDialog();
}

} // namespace level05test

/*
 * Drives the sheriff's office to the states its tests start from, mostly by sending mouse input at
 * fixed screen points and letting the level's clock run. The longer helpers check each stage
 * before acting on the next, since a click meant for one stage means something else in another.
 * Their ASSERTs need a void return type and leave only the helper itself, so the calling test
 * carries on after a failure. All of them expect m_level to be built already.
 */
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include "game/levels/level05/Level05Names.h"
#include "game/scene/ScreenItem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace level05test {

void SheriffTest::SkipDialog() {
    if (m_level->IsDialogRunning())
        m_level->CancelDialog();
}

bool SheriffTest::Played(const char16_t* cue) const {
    return m_services.Played(cue);
}

bool SheriffTest::Said(const char16_t* remark) const {
    return m_services.Said(remark);
}

// Changes the screen directly, without the walk, then opens the lock with a real click.
void SheriffTest::OpenRingLock() {
    const std::u16string room2(level05::kScrRoom2);
    ASSERT_TRUE(m_level->ChangeScreen(&room2, -1, nullptr, false, false));
    PassFor(100);
    m_level->OnMouseMove(660, 380, 0);
    m_level->OnLButtonDown(660, 380, 1);
    PassFor(100);
    ASSERT_EQ(m_level->GetMode(), Level005Scene_Sherif::kModeLock);
    SkipDialog();
}

void SheriffTest::DragRing(int ring, float angle) {
    // Indexed by ring, from the largest radius to the smallest.
    static constexpr float kMiddle[level05::kRingCount] = {182.0f, 133.0f, 90.0f};
    const auto pointAt = [&](float a) {
        return std::pair<int, int>{level05::kLockCentreX + static_cast<int>(std::lround(kMiddle[ring] * std::cos(a))),
                                   level05::kLockCentreY + static_cast<int>(std::lround(kMiddle[ring] * std::sin(a)))};
    };
    const float start = m_level->GetRings()[static_cast<std::size_t>(ring)].angle;
    // Grab at the pointer angle 0.3 rad; the ring turns by the pointer's turn, reversed.
    const float grab = 0.3f;
    const auto [x0, y0] = pointAt(grab);
    m_level->OnMouseMove(x0, y0, 0);
    m_level->OnLButtonDown(x0, y0, 1);
    m_level->OnLButtonDown2(x0, y0, 1);
    // Read back from the level because whole pixels shift the angle: ring 0 is grabbed at offset
    // (174, 54), about 0.301 rad.
    const float pointerAtGrab = m_level->GetPointerAngle();
    // Start minus target, because of the reversal: bringing a ring from 1.0 to 0.4 takes a pointer
    // turn of +0.6, sent as eight moves of 0.075.
    const float turn = level05::WrapAngle(start - angle);
    for (int step = 1; step <= 8; ++step) {
        const auto [x, y] = pointAt(pointerAtGrab + turn * static_cast<float>(step) / 8.0f);
        m_level->OnMouseMove(x, y, 1);
        Pass();
    }
    m_level->OnLButtonUp(x0, y0, 0);
}

void SheriffTest::Hold(const char16_t* itemId) {
    CScreenItem* item = m_level->FindItem(itemId, -1, false);
    ASSERT_NE(item, nullptr);
    // An item that already has a slot is not taken a second time.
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
        // Taken in hand again for each candle, so it does not matter whether lighting one leaves
        // the matches held.
        Hold(level05::kItemMatches);
        const level05::BoxRect& rect = level05::kCandleRects[static_cast<std::size_t>(candle)];
        m_level->OnLButtonDown(rect.left + 5, rect.top + 5, 1);
    }
    ASSERT_EQ(m_level->GetBoxState(), Level005Scene_Sherif::kBoxCandlesLit);
    // This stage comes with time, not with a click, hence the wait of up to 3 s.
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxGlassLit; }, 3000));
    SkipDialog();
    Hold(level05::kItemPapers);
    m_level->OnLButtonDown(550, 500, 1);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxPieces; }, 3000));
    SkipDialog();
    // A dialogue may also start shortly after the stage does, so the second skip follows the
    // pause.
    PassFor(600);
    SkipDialog();
}

} // namespace level05test

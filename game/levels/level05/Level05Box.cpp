// The candle box close-up: the glass, the three candles, the paper scraps on the lit glass and
// the nine torn pieces assembled on it.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"

#include <algorithm>

using namespace level05;

namespace {

// Runs the close-up as a chain of steps held in m_boxState: a press lifts the glass, three candles
// are lit with matches, a timed wait puts the lit glass in place, and papers laid on it lead
// through a black fade to the pieces game. Presses and mouse moves change states and start fades,
// while UpdateBoxPuzzle runs the timers, slides pieces home and sends the cursor chosen in
// m_boxCursor to the engine. m_pieceOrder is shared by input and drawing: its last entry is drawn
// on top and is the first to be hit. Once all pieces are locked, m_boxEndState takes over and
// steps through the ending until the screen entry closes the box.
constexpr const char16_t* kBoxFolder = u"levels/level05_sherif/minigame_box/";
constexpr std::uint32_t kGreyColour = 0xff999999u;
constexpr std::uint32_t kGlassGreyColour = 0xffbbbbbbu;
constexpr std::uint32_t kWhiteColour = 0xffffffffu;

std::u16string BoxFile(std::u16string_view name) {
    return std::u16string(kBoxFolder) + std::u16string(name);
}

} // namespace

// Objects needed only in later steps are loaded here too and start at alpha 0, so that a step can
// bring them in with a plain fade. The ids are kept for GetBoxObject, the update and the drawing.
bool Level005Scene_Sherif::LoadBoxPuzzle() {
    m_boxBack = AddAniObject(BoxFile(u"back.xml"));
    m_boxDynamicLight = AddAniObject(BoxFile(u"dynamic_light.xml"));
    m_boxGlass = AddAniObject(BoxFile(u"glass.xml"));
    m_boxGlassLight = AddAniObject(BoxFile(u"glass_light.xml"));
    m_boxGlassLeft = AddAniObject(BoxFile(u"glass_left.xml"));
    SetObjectParam(m_boxGlassLeft, kObjAlpha, 0, 0);
    m_boxGlassAllFired = AddAniObject(BoxFile(u"glass_all_fired.xml"));
    SetObjectParam(m_boxGlassAllFired, kObjAlpha, 0, 0);
    m_boxFinalImage = AddAniObjectAt(BoxFile(u"final_image.xml"), {423.0f, 40.0f}, -1);
    SetObjectParam(m_boxFinalImage, kObjAlpha, 0, 0);
    // Emptied first because the loop appends: a second load would otherwise list each piece twice.
    m_pieceOrder.clear();
    for (int i = 0; i < kPieceCount; ++i) {
        PaperPiece& piece = Piece(i);
        const PieceSpec& spec = kPieces[static_cast<std::size_t>(i)];
        // The file number is one character counted up from '1', so piece 0 loads tail1.xml and
        // piece 8 loads tail9.xml. A tenth piece would get the character after '9' and not a
        // number.
        const std::u16string file = BoxFile(u"tail" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u".xml");
        // Each piece is two objects made from the same file, one for lying loose and one for lying
        // on the glass. They are kept at the same place while carried, and alpha decides which one
        // shows.
        piece.looseObject = AddAniObjectAt(file, spec.start, -1);
        piece.glassObject = AddAniObjectAt(file, spec.start, -1);
        SetObjectParam(piece.glassObject, kObjAlpha, 0, 0);
        SetObjectParam(piece.glassObject, kObjPlay, 1, 0);
        SetObjectParam(piece.looseObject, kObjColor, static_cast<int>(kGreyColour), 0);
        SetObjectParam(piece.glassObject, kObjColor, static_cast<int>(kGreyColour), 0);
        piece.position = spec.start;
        m_pieceOrder.push_back(i);
    }
    // Pieces 5 and 6, from tail6.xml and tail7.xml, begin on the glass at their start positions.
    // The state and both alphas must change together, since the state decides which pick area a
    // press is tested against.
    for (const int onGlass : {5, 6}) {
        PaperPiece& piece = Piece(onGlass);
        piece.state = kPieceOnGlass;
        SetObjectParam(piece.looseObject, kObjAlpha, 0, 0);
        SetObjectParam(piece.glassObject, kObjAlpha, 255, 0);
        SetObjectParam(piece.glassObject, kObjColor, static_cast<int>(kGlassGreyColour), 0);
    }
    m_boxFullLight = AddAniObject(BoxFile(u"full_light.xml"));
    SetObjectParam(m_boxFullLight, kObjAlpha, 0, 0);
    m_boxFlameBlink = AddAniObject(BoxFile(u"flame_blink.xml"));
    SetObjectParam(m_boxFlameBlink, kObjAlpha, 0, 0);
    // -1 means no piece is in hand; PressPieces allows a pick-up only with this value.
    m_draggedPiece = -1;
    return true;
}

// Looks an object up by its file name without folder and extension, and gives -1 for an unknown
// name. The name is turned into a std::string, so it must not be null.
int Level005Scene_Sherif::GetBoxObject(const char* name) const {
    const std::string key(name);
    if (key == "back")
        return m_boxBack;
    if (key == "dynamic_light")
        return m_boxDynamicLight;
    if (key == "glass")
        return m_boxGlass;
    if (key == "glass_light")
        return m_boxGlassLight;
    if (key == "glass_left")
        return m_boxGlassLeft;
    if (key == "glass_all_fired")
        return m_boxGlassAllFired;
    if (key == "final_image")
        return m_boxFinalImage;
    if (key == "full_light")
        return m_boxFullLight;
    if (key == "flame_blink")
        return m_boxFlameBlink;
    return -1;
}

// ---- Flicker ----

void Level005Scene_Sherif::UpdateCandleFlicker(std::uint32_t now) {
    // -1 marks a step that has not begun. The first call only stores the time, so t is measured
    // from a frame that really ran.
    if (m_flickerStepStart == -1) {
        m_flickerStepStart = static_cast<int>(now);
        return;
    }
    const float t = static_cast<float>(static_cast<int>(now) - m_flickerStepStart) / static_cast<float>(kFlickerStepMs);
    // At the end of a step the reached index becomes the old one and a new target is drawn. No
    // alpha is written in this call, and the next call only stamps the start, so the last
    // brightness stays for two updates between steps.
    if (t > 1.0f) {
        m_flickerStepStart = -1;
        m_flickerPrevIndex = m_flickerIndex;
        m_flickerIndex = NextFlickerIndex(m_flickerIndex);
        return;
    }
    const std::uint8_t alpha = FlickerAlpha(m_flickerPrevIndex, m_flickerIndex, t);
    SetObjectParam(m_boxDynamicLight, kObjAlpha, alpha, 0);
    // The blinking flame layer joins in with the same alpha once all three candles burn; before
    // that its alpha is left alone.
    if (m_candlesLit >= 3)
        SetObjectParam(m_boxFlameBlink, kObjAlpha, alpha, 0);
    // The box as seen on the current screen follows the flicker as well, with an alpha that also
    // depends on how many candles are lit. On screens without that contact object nothing happens.
    if (CContactObject* box = FindContactObject(kCoBox, GetCurrentScreen()))
        SetObjectParam(box->object, kObjAlpha, CandleContactAlpha(alpha, m_candlesLit), 0);
}

// ---- Input ----

void Level005Scene_Sherif::ReturnHeldItem(int x, int y, int keys) {
    // The last argument is false here, while the places that use an item up, the third candle and
    // the papers on the glass, pass true.
    InterfacePanelScene::SetHeldItem(nullptr, false, false);
    RefreshPointer(x, y, keys);
}

// Gives the press first to a running dialogue, then to the panel, and last to the handler of the
// current box state. The result is 0 on every path.
int Level005Scene_Sherif::BoxPress(int x, int y, int keys) {
    // A running line keeps the box waiting wherever the press lands.
    if (EQelDialogScene::IsDialogRunning())
        return 0;
    bool justPicked = false;
    if (InterfacePanelScene::GetHeldItem() && !InterfacePanelScene::IsPointOnBackButton(x, y)) {
        // The held item may go back to its place on the panel; the box stays a close-up.
        SetInteractive(true);
        // Interaction is switched on just for this one press and collecting by click is off
        // meanwhile. Both must be put back afterwards, or the room behind the close-up would go on
        // reacting to clicks.
        SetCollectByClick(false);
        PlayPress(x, y, keys);
        SetCollectByClick(true);
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(true, true);
        ShowPanelWithBack();
    } else {
        InterfacePanelScene::OnLButtonDown(x, y, keys);
        if (EQelDialogScene::OnMouseDown(x, y, keys) == 1)
            return 0;
        RefreshPointer(x, y, keys);
        // True when an item is in hand after the panel had the press. PressCandles needs this so
        // that the click which takes the matches from the panel is not also judged as a wrong use
        // on the box.
        justPicked = InterfacePanelScene::GetHeldItem() != nullptr;
    }
    // Tested after the panel had its turn, so that a press which leaves the box or starts a word
    // hint does not also act on the glass or candles.
    if (m_stage != kModeBox || InterfacePanelScene::IsWordHintChoosing())
        return 0;

    // kBoxCandlesLit has no case, so presses do nothing in the box during the wait after the third
    // candle.
    switch (m_boxState) {
    case kBoxGlassOn:
        if (kGlassRect.Contains(static_cast<float>(x), static_cast<float>(y)))
            PressGlassOn(x, y, keys);
        break;
    case kBoxCandles:
        PressCandles(x, y, keys, justPicked);
        break;
    case kBoxGlassLit:
        if (kGlassRect.Contains(static_cast<float>(x), static_cast<float>(y)))
            PressGlassLit(x, y, keys);
        break;
    case kBoxPieces:
        PressPieces(x, y, keys);
        break;
    default:
        break;
    }
    return 0;
}

// Takes an empty hand only: an item in hand goes back with the wrong-use line and the glass stays
// on.
void Level005Scene_Sherif::PressGlassOn(int x, int y, int keys) {
    if (InterfacePanelScene::GetHeldItem()) {
        ReturnHeldItem(x, y, keys);
        ShowWrongUseDialog();
        return;
    }
    m_boxState = kBoxCandles;
    SetObjectParam(m_boxGlass, kObjFadeTo, 0, 300);
    SetObjectParam(m_boxGlassLeft, kObjFadeTo, 255, 300);
    SetObjectParam(m_boxGlassLight, kObjFadeTo, 0, 1);
    // Forgetting the hovered candle makes the next mouse move over one count as a change, and that
    // change starts the pulse and the title.
    m_hoveredCandle = -1;
    SendContactObjectCommand(kCoBoxGlass, kCommandAnimation, 1, 1 << 24);
    SetEvent(kEvBoxGlassState, 1);
    SendContactObjectCommand(kCoBox, kCommandFocusAnimation, 1, 0);
    m_boxCursor = 0;
    ClearHoverTitle();
    Cue(kCueGlassOff);
    Say(kDlgDropGlass, 300);
    SetEvent(kEvClickToCandle, 1);
}

// Tests the press against the unlit candles. Matches light the candle and end the handling; any
// other item goes back with a remark, and an empty hand gets a spoken hint. Lit candles are
// skipped, so a press on one counts as a miss.
void Level005Scene_Sherif::PressCandles(int x, int y, int keys, bool justPicked) {
    bool tookPress = false;
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!kCandleRects[index].Contains(static_cast<float>(x), static_cast<float>(y)) || m_candleLit[index])
            continue;
        tookPress = true;
        // Read before ReturnHeldItem empties the hand, because the choice of remark further down
        // still has to know whether there was an item.
        CScreenItem* held = InterfacePanelScene::GetHeldItem();
        if (held && held->id == kItemMatches) {
            SendContactObjectCommand(kCoBox, kCommandAnimation, 1, 1 << 24);
            for (const int highlight : m_candleHighlights)
                SetObjectParam(highlight, kObjFadeTo, 0, 1);
            ClearHoverTitle();
            m_boxCursor = 0;
            SetEvent(kEvCandle[index], 1);
            SetObjectParam(m_candleFlames[index], kObjFadeTo, 255, 1000);
            m_candleLit[index] = 1;
            // The count must go up before FullLightAlpha is asked and before the test for 3: the
            // first candle asks with 1, the last with 3.
            ++m_candlesLit;
            // The highlights were just faded out, so the hover is reset to match; without this
            // BoxMouseMove would see no change and leave them dark.
            m_hoveredCandle = -1;
            Cue(kCueLightCandle);
            SetObjectParam(m_boxFullLight, kObjFadeTo, FullLightAlpha(m_candlesLit), 1000);
            SetParticleParam(m_candleParticles[index], kPartStart, 0, 0);
            // The third candle ends this step. The item leaves the hand, buttons and interaction
            // go off, and the timer is reset to -1 so that UpdateBoxPuzzle starts a fresh wait, at
            // whose end both are switched on again.
            if (m_candlesLit == 3) {
                InterfacePanelScene::SetHeldItem(nullptr, false, true);
                m_boxState = kBoxCandlesLit;
                m_stepTimerStart = -1;
                SetEvent(kEvBoxGlassState, 0);
                SendContactObjectCommand(kCoBox, kCommandFocusAnimation, 0, 0);
                SetEvent(kEvYaschikState, 1);
                Say(kDlgNoPaper[0], 700);
                SetEvent(kEvClickToCandle, 3);
                m_boxCursor = -1;
                InterfacePanelScene::SetButtonsEnabled(false, true);
                SetInteractive(false);
            }
            RefreshPointer(x, y, keys);
            return;
        }
        ReturnHeldItem(x, y, keys);
        Cue(kCueCandleClick);
        if (!held) {
            // The remainder is 0, 1 or 2 and picks one of three lines.
            Say(kDlgBoxNoItem[RandomInt() % 3]);
            EQelDialogScene::PlayHeroineGesture(4);
        } else {
            ShowWrongUseDialog();
        }
    }
    // A press that hit no unlit candle sends the item back with a remark. If the item was already
    // put back on the panel by this press, the hand is empty here and nothing is said.
    if (!tookPress && InterfacePanelScene::GetHeldItem() && !justPicked) {
        ReturnHeldItem(x, y, keys);
        ShowWrongUseDialog();
    }
}

// Papers start the pieces game; anything else, an empty hand included, gets a spoken hint.
void Level005Scene_Sherif::PressGlassLit(int x, int y, int keys) {
    CScreenItem* held = InterfacePanelScene::GetHeldItem();
    if (held && held->id == kItemPapers) {
        SetEvent(kEvClickGlassFired, 2);
        SetEvent(kEvBoxMinigameStarted, 1);
        Cue(kCuePaperOnGlass);
        m_boxCursor = 0;
        SetObjectParam(m_boxGlassLight, kObjFadeTo, 0, 100);
        ClearHoverTitle();
        InterfacePanelScene::SetHeldItem(nullptr, false, true);
        SetEvent(kEvYaschikState, 2);
        // The request has to be set before the fade. The fade leads back to the same screen, and
        // OnScreenEntered finds the 1 there and switches m_boxState to kBoxPieces while the change
        // is hidden.
        m_boxScreenRequest = 1;
        if (const std::u16string* current = GetCurrentScreenId())
            GoThroughBlack(*current);
        return;
    }
    InterfacePanelScene::SetHeldItem(nullptr, false, false);
    Cue(kCueCandleClick);
    Say(kDlgNoPaper[m_noPaperDialogIndex]);
    // Goes round the three lines in order: 0, 1, 2 and back to 0.
    m_noPaperDialogIndex = m_noPaperDialogIndex >= 2 ? 0 : m_noPaperDialogIndex + 1;
    // Raised only from 0, so a value of 2, set when the papers are laid down, is not lowered to 1.
    if (Event(kEvClickGlassFired) == 0)
        SetEvent(kEvClickGlassFired, 1);
    RefreshPointer(x, y, keys);
}

// Puts a carried piece back to its start as a loose one. Used when it is dropped outside the drop
// area and on a right press.
void Level005Scene_Sherif::SendPieceHome(PaperPiece& piece) {
    // The index is worked out from the address, so the reference must point into m_pieces; a copy
    // of a piece would give a meaningless index.
    const PieceSpec& spec = kPieces[static_cast<std::size_t>(&piece - m_pieces.data())];
    piece.state = kPieceLoose;
    piece.reserved = 0;
    piece.position = spec.start;
    if (EAniObject* loose = GetAniObject(piece.looseObject)) {
        loose->SetPositionVector(spec.start);
        loose->SetAlpha(255);
    }
    // The hidden glass object is moved home as well, so that it is in the right place when the
    // next pick-up shows it.
    if (EAniObject* glass = GetAniObject(piece.glassObject)) {
        glass->SetAlpha(0);
        glass->SetPositionVector(spec.start);
    }
    m_draggedPiece = -1;
}

// Turns a loose or lying piece into the carried one. The glass object is shown from here on, even
// while the piece is still in the air.
void Level005Scene_Sherif::PickUpPiece(int index, int x, int y, int keys, bool fromStart) {
    PaperPiece& piece = Piece(index);
    const PieceSpec& spec = kPieces[static_cast<std::size_t>(index)];
    piece.state = kPieceCarried;
    // Negated so that BoxMouseMove can simply add it to the pointer. With a grab point of (30,
    // 20), a pointer at (400, 300) puts the piece at (370, 280), and the grab point lies under the
    // pointer.
    piece.grabOffset = {-spec.grab.x, -spec.grab.y};
    m_draggedPiece = index;
    SetObjectParam(piece.looseObject, kObjAlpha, 0, 0);
    SetObjectParam(piece.glassObject, kObjAlpha, 255, 0);
    if (fromStart) {
        for (const int object : {piece.looseObject, piece.glassObject}) {
            if (EAniObject* part = GetAniObject(object))
                part->SetPositionVector(spec.start);
        }
    }
    // Moved to the end of the list to be drawn above the others. PressPieces starts from that end
    // too, so it meets the carried piece first on the next press.
    m_pieceOrder.erase(std::remove(m_pieceOrder.begin(), m_pieceOrder.end(), index), m_pieceOrder.end());
    m_pieceOrder.push_back(index);
    Cue(kCuePaperOnGlass);
    RefreshPointer(x, y, keys);
    // Picking up a piece ends the wandering sparkle of the last lock, since UpdateBoxPuzzle moves
    // it only for a count of 1 or 2.
    m_recentLockCount = 0;
}

// One press does one thing: picks up a piece or puts the carried one down. Snapping and locked
// pieces match none of the tests and so stay where they are.
void Level005Scene_Sherif::PressPieces(int x, int y, int keys) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Runs from the last entry down, so where pieces overlap the one drawn on top takes the press.
    // PickUpPiece and CheckPieceAlignment reorder this list, which is why each branch returns at
    // once.
    for (int k = static_cast<int>(m_pieceOrder.size()) - 1; k >= 0; --k) {
        const int index = m_pieceOrder[static_cast<std::size_t>(k)];
        PaperPiece& piece = Piece(index);
        const PieceSpec& spec = kPieces[static_cast<std::size_t>(index)];
        const EAniObject* loose = GetAniObject(piece.looseObject);
        const PointF at = loose ? loose->GetPosition() : piece.position;
        if (piece.state == kPieceLoose && m_draggedPiece == -1 && spec.loosePick.Contains(at, fx, fy)) {
            PickUpPiece(index, x, y, keys, true);
            return;
        }
        if (piece.state == kPieceCarried && m_draggedPiece != -1) {
            Cue(kCuePaperOnGlass);
            if (!kDropArea.Contains(fx, fy)) {
                SendPieceHome(piece);
            } else {
                // The state must be kPieceOnGlass before the alignment check, which ignores
                // carried pieces. k is passed as the place in m_pieceOrder, not as the piece
                // number.
                piece.state = kPieceOnGlass;
                piece.reserved = 0;
                m_draggedPiece = -1;
                CheckPieceAlignment(k);
            }
            return;
        }
        if (piece.state == kPieceOnGlass && m_draggedPiece == -1 && spec.glassPick.Contains(at, fx, fy)) {
            PickUpPiece(index, x, y, keys, false);
            return;
        }
    }
}

void Level005Scene_Sherif::BoxRightPress(int, int, int) {
    if (m_boxState != kBoxPieces)
        return;
    for (auto it = m_pieceOrder.rbegin(); it != m_pieceOrder.rend(); ++it) {
        PaperPiece& piece = Piece(*it);
        if (piece.state == kPieceCarried) {
            SendPieceHome(piece);
            Cue(kCuePaperOnGlass);
            return;
        }
    }
}

// Menu, word hint and open diary each stop the move before it reaches the box. After them the box
// state picks cursor, title and highlight, the panel may override the cursor, and the pieces game
// has the last word.
void Level005Scene_Sherif::BoxMouseMove(int x, int y, int keys) {
    if (IsMenuOpen()) {
        GetInGameMenu().OnMouseMove(x, y, keys);
        return;
    }
    InterfacePanelScene::OnMouseMove(x, y, keys);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
    if (InterfacePanelScene::IsWordHintChoosing())
        return;
    if (DnevnikScene::IsDiaryOpen()) {
        GameScene::OnMouseMove(x, y, keys);
        return;
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool inGlass = kGlassRect.Contains(fx, fy);
    CScreenItem* held = InterfacePanelScene::GetHeldItem();
    switch (m_boxState) {
    case kBoxPieces:
        for (PaperPiece& piece : m_pieces) {
            if (piece.state != kPieceCarried)
                continue;
            // Both objects follow the pointer and the position is stored with them, because the
            // alignment check after the drop reads piece.position.
            piece.position = {fx + piece.grabOffset.x, fy + piece.grabOffset.y};
            for (const int object : {piece.looseObject, piece.glassObject}) {
                if (EAniObject* part = GetAniObject(object))
                    part->SetPositionVector(piece.position);
            }
        }
        break;
    case kBoxGlassOn:
        if (inGlass && !held) {
            m_boxCursor = 2;
            SetCursorFps(4);
            SetHoverTitle(std::u16string(kTitleGlass));
        } else if (!inGlass) {
            m_boxCursor = 0;
            ClearHoverTitle();
        }
        break;
    case kBoxCandles: {
        int hovered = -1;
        for (int i = 0; i < 3 && hovered == -1; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (!m_candleLit[index] && kCandleRects[index].Contains(fx, fy))
                hovered = i;
        }
        // Acts only when the hovered candle changes. Starting the pulse on each mouse move would
        // keep setting it back to its beginning.
        if (hovered != m_hoveredCandle) {
            for (const int highlight : m_candleHighlights)
                SetObjectParam(highlight, kObjFadeTo, 0, 1);
            m_hoveredCandle = hovered;
            if (hovered != -1) {
                SetObjectParam(m_candleHighlights[static_cast<std::size_t>(hovered)], kObjPulseAlpha, 0xff00, 500);
                SetHoverTitle(std::u16string(kTitleCandle));
                m_boxCursor = 3;
                SetCursorFps(12);
            } else {
                ClearHoverTitle();
                m_boxCursor = 0;
            }
        }
        break;
    }
    case kBoxGlassLit:
        if (inGlass && !EQelDialogScene::IsDialogRunning()) {
            if (held && held->id == kItemPapers) {
                m_boxCursor = 4;
            } else {
                m_boxCursor = 3;
                SetCursorFps(12);
            }
            SetHoverTitle(std::u16string(kTitleGlass));
            // The pulse counts as fading, so this starts it once on entering the glass, and the
            // test below stops it once on leaving.
            if (!IsObjectFading(m_boxGlassLight))
                SetObjectParam(m_boxGlassLight, kObjPulseAlpha, 0xff00, 500);
        } else if (!inGlass) {
            m_boxCursor = 0;
            ClearHoverTitle();
            if (IsObjectFading(m_boxGlassLight))
                SetObjectParam(m_boxGlassLight, kObjFadeTo, 0, 100);
        }
        break;
    default:
        break;
    }
    if (InterfacePanelScene::CanPickInventoryItemAt(x, y, IsGroupModeActive())) {
        m_boxCursor = 2;
        // Clears the hand cursor left over from the panel. Inside the glass it is kept, because
        // the kBoxGlassOn case uses the same cursor 2 there.
        SetCursorFps(4);
    } else if (m_boxCursor == 2 && !inGlass) {
        m_boxCursor = 0;
    }
    // Runs after the panel's choice and replaces it: in this state the cursor is 2 over a piece
    // that can be taken and 0 elsewhere, as well as during a drag.
    if (m_boxState == kBoxPieces) {
        if (m_draggedPiece == -1) {
            bool over = false;
            for (auto it = m_pieceOrder.rbegin(); it != m_pieceOrder.rend() && !over; ++it) {
                const PaperPiece& piece = m_pieces[static_cast<std::size_t>(*it)];
                if (piece.state != kPieceLoose && piece.state != kPieceOnGlass)
                    continue;
                const EAniObject* loose = GetAniObject(piece.looseObject);
                const PointF at = loose ? loose->GetPosition() : piece.position;
                over = kPieces[static_cast<std::size_t>(*it)].loosePick.Contains(at, fx, fy);
            }
            if (over && !EMinigameHelpScene::IsPointOnButtons(x, y) && !EQelDialogScene::IsDialogRunning()) {
                m_boxCursor = 2;
                SetCursorFps(4);
            } else {
                m_boxCursor = 0;
            }
        } else {
            m_boxCursor = 0;
        }
    }
}

// ---- Locking pieces ----

void Level005Scene_Sherif::SnapPiece(int index) {
    PaperPiece& piece = Piece(index);
    piece.snapStart = -1;
    piece.lockedPosition = kPieces[static_cast<std::size_t>(index)].final;
    piece.state = kPieceSnapping;
}

// The front of the list is drawn first, so a fitted piece goes beneath those still being moved.
// The number is copied out before the erase, which would otherwise lose it.
void Level005Scene_Sherif::MovePieceToFront(int orderIndex) {
    const int piece = m_pieceOrder[static_cast<std::size_t>(orderIndex)];
    m_pieceOrder.erase(m_pieceOrder.begin() + orderIndex);
    m_pieceOrder.insert(m_pieceOrder.begin(), piece);
}

// Checks the piece just dropped, at place k of the order, against the others. It can lock alone
// beside a locked neighbour, or together with a neighbour that lies on the glass in the right
// relation to it.
void Level005Scene_Sherif::CheckPieceAlignment(int k) {
    // Pieces still snapping are left out: they count as locked only when their slide has ended.
    const auto settled = [this](int index) {
        const int state = m_pieces[static_cast<std::size_t>(index)].state;
        return state == kPieceOnGlass || state == kPieceLocked;
    };
    for (std::size_t pass = 0; pass < m_pieceOrder.size(); ++pass) {
        if (k < 0 || k >= static_cast<int>(m_pieceOrder.size()))
            return;
        // Read afresh: a pair lock reorders the list, and the piece now at k takes b's place.
        const int b = m_pieceOrder[static_cast<std::size_t>(k)];
        const int a = m_pieceOrder[pass];
        if (a == b || !settled(a) || !settled(b))
            continue;
        const PieceSpec& specB = kPieces[static_cast<std::size_t>(b)];
        bool neighbourLocked = false;
        for (int n = 0; n < specB.neighbourCount; ++n)
            neighbourLocked =
                neighbourLocked || Piece(specB.neighbours[static_cast<std::size_t>(n)]).state == kPieceLocked;
        // Needs an earlier pair lock, a place near the final one and a locked neighbour. All three
        // matter: a piece lying alone in its right place does not lock and gives no hint.
        if (m_piecesAnchored && IsNearFinal(Piece(b).position, specB.final) && neighbourLocked) {
            SnapPiece(b);
            MovePieceToFront(k);
            Cue(kCueRightFit);
            return;
        }
        if (Piece(a).state == kPieceOnGlass && Piece(b).state == kPieceOnGlass && IsNeighbour(b, a) &&
            IsPairFit(kPieces[static_cast<std::size_t>(a)].final, specB.final, Piece(a).position, Piece(b).position)) {
            // The first fitting pair opens the way for pieces to lock one by one.
            m_piecesAnchored = true;
            SnapPiece(a);
            SnapPiece(b);
            Cue(kCueRightFit);
            // The later place is erased first so that the earlier one stays valid. For order 3, 7,
            // 5, 6, 2 with pass 2 and k 4, entry 4 goes, then entry 2, and the two are put in
            // front: 2, 5, 3, 7, 6.
            const auto first = static_cast<int>(std::min(pass, static_cast<std::size_t>(k)));
            const auto later = static_cast<int>(std::max(pass, static_cast<std::size_t>(k)));
            m_pieceOrder.erase(m_pieceOrder.begin() + later);
            m_pieceOrder.erase(m_pieceOrder.begin() + first);
            m_pieceOrder.insert(m_pieceOrder.begin(), a);
            m_pieceOrder.insert(m_pieceOrder.begin(), b);
        }
    }
}

// ---- Update ----

void Level005Scene_Sherif::UpdateBoxPuzzle(std::uint32_t now) {
    // State 4 waits for the closing line and for the diary to be shut; 5 then starts the fade of
    // the finished picture.
    if (m_boxEndState == 4 && !EQelDialogScene::IsDialogRunning() && !DnevnikScene::IsDiaryOpen()) {
        m_boxEndState = 5;
        SetCursorVisible(false, true);
        EMinigameHelpScene::SetButtonsEnabled(false);
    }
    if (InterfacePanelScene::IsWordHintChoosing() &&
        InterfacePanelScene::IsPointOnPanel(m_pointerX, m_pointerY, true)) {
        const bool overPlace = InterfacePanelScene::IsInventoryOpen()
                                   ? InterfacePanelScene::HitTestSlot(m_pointerX, m_pointerY, 3) != -1
                                   : InterfacePanelScene::HitTestSlot(m_pointerX, m_pointerY, 0) != -1;
        // While a word hint is being chosen, the cursor is 7 over a slot and 6 on the rest of the
        // panel. Which slots are tested depends on whether the inventory is open.
        m_boxCursor = overPlace ? 7 : 6;
    }
    // These ending steps run without a cursor. State 4 is left out because the player has control
    // again during the closing line.
    if (m_boxEndState == kEndSolved || m_boxEndState == 0 || m_boxEndState == 5 || m_boxEndState == 1 ||
        m_boxEndState == 2)
        m_boxCursor = -1;
    SetCursorKind(m_boxCursor);

    GameScene::Update(now);
    EMinigameHelpScene::UpdateHelp(now);
    InterfacePanelScene::Update(now);
    EQelDialogScene::UpdateDialog(now);
    for (std::size_t i = 0; i < 3; ++i) {
        UpdateObject(now, m_candleHighlights[i]);
        UpdateObject(now, m_candleFlames[i]);
    }
    EAbstractScene::UpdateTimers(now);
    for (const int object : {m_boxFinalImage, GetFocusParticlesId(), m_boxFullLight, m_boxFlameBlink, m_boxGlass,
                             m_boxGlassLight, m_boxGlassLeft, m_boxGlassAllFired})
        UpdateObject(now, object);

    if (m_recentLockCount == 1 || m_recentLockCount == 2) {
        // With one locked piece entry 0 is used. With two, a remainder of 0 to 499 gives entry 0
        // and 500 to 999 gives entry 1, so the sparkle jumps between both.
        const int entry = m_recentLockCount == 1 ? 0 : (RandomInt() % 1000) / 500;
        const int index = m_recentLocked[static_cast<std::size_t>(entry)];
        if (index >= 0 && index < kPieceCount) {
            const PieceSpec& spec = kPieces[static_cast<std::size_t>(index)];
            const int w = spec.glassPick.width;
            const int h = spec.glassPick.height;
            // Guards the remainders below against division by zero. A width of 80 at x 200 gives
            // points from 200 to 279.
            if (w > 0 && h > 0) {
                const int x0 = static_cast<int>(spec.final.x);
                const int y0 = static_cast<int>(spec.final.y);
                const int px = x0 + RandomInt() % w;
                const int py = y0 + RandomInt() % h;
                if (EAniObject* sparkle = GetAniObject(GetFocusParticlesId()))
                    sparkle->SetPosition(static_cast<float>(px), static_cast<float>(py));
            }
        }
    }
    UpdatePieces(now);

    if (m_boxState == kBoxCandlesLit) {
        // The first frame in this state stamps the time. More than 1500 ms later the fully lit
        // glass replaces the one set aside, and the buttons and interaction taken away by the
        // third candle come back.
        if (m_stepTimerStart == -1) {
            m_stepTimerStart = static_cast<int>(now);
        } else if (static_cast<int>(now) - m_stepTimerStart > 1500) {
            m_stepTimerStart = -1;
            SetObjectParam(m_boxGlassLeft, kObjFadeTo, 0, 500);
            SetObjectParam(m_boxGlassAllFired, kObjFadeTo, 255, 500);
            SendContactObjectCommand(kCoBoxGlass, kCommandAnimation, 0, 1 << 24);
            m_boxState = kBoxGlassLit;
            InterfacePanelScene::SetButtonsEnabled(true, true);
            SetInteractive(true);
        }
    }
    UpdateWinSequence(now);
}

void Level005Scene_Sherif::UpdatePieces(std::uint32_t now) {
    for (int i = 0; i < kPieceCount; ++i) {
        PaperPiece& piece = Piece(i);
        UpdateObject(now, piece.looseObject);
        UpdateObject(now, piece.glassObject);
        if (piece.state == kPieceLocked) {
            // A piece turns white at the moment it locks and goes back to the glass grey after
            // this delay.
            if (static_cast<int>(now) - piece.lockTime > kGreyAfterMs)
                SetObjectParam(piece.glassObject, kObjColor, static_cast<int>(kGlassGreyColour), 0);
        } else if (piece.state == kPieceSnapping) {
            if (piece.snapStart == -1) {
                piece.snapStart = static_cast<int>(now);
                continue;
            }
            // Capped at 1 so that a long frame cannot carry the piece past its place. The start
            // point, piece.position, is not changed during the slide, so each frame is computed
            // from the same two ends.
            const float t = std::min(1.0f, static_cast<float>(static_cast<int>(now) - piece.snapStart) /
                                               static_cast<float>(kSnapMs));
            if (EAniObject* glass = GetAniObject(piece.glassObject))
                glass->SetPositionVector(SnapPoint(piece.position, piece.lockedPosition, t));
            if (t >= 1.0f) {
                piece.state = kPieceLocked;
                SetObjectParam(piece.glassObject, kObjColor, static_cast<int>(kWhiteColour), 0);
                piece.lockTime = static_cast<int>(now);
                // Two entries: a pair lock and a lone lock in one drop would run past them.
                if (m_recentLockCount < 2)
                    m_recentLocked[static_cast<std::size_t>(m_recentLockCount++)] = i;
                SetParticleParam(GetFocusParticlesId(), kPartStart, 500, 0);
            }
        }
    }
}

// Plays the ending: kEndPlaying, kEndSolved, 0 while the picture fades in, 4 for the closing line,
// 5, 1 while it fades out, and 2. The step from 4 to 5 is made in UpdateBoxPuzzle, and
// CloseSolvedBox sets the final 3.
void Level005Scene_Sherif::UpdateWinSequence(std::uint32_t now) {
    int locked = 0;
    for (const PaperPiece& piece : m_pieces)
        locked += piece.state == kPieceLocked ? 1 : 0;
    switch (m_boxEndState) {
    case kEndPlaying:
        // The event test keeps a puzzle that already counts as solved from starting its ending
        // again.
        if (locked == kPieceCount && Event(kEvGameYaschik) != 2) {
            SetEvent(kEvGameYaschik, 2);
            SetEvent(kEvMoveRychagToPaz, 2);
            m_boxEndState = kEndSolved;
            m_stepTimerStart = -1;
            m_boxCursor = -1;
            EMinigameHelpScene::SetButtonsEnabled(false);
            InterfacePanelScene::SetButtonsEnabled(false, true);
            SetCursorVisible(false, true);
        }
        break;
    case kEndSolved:
        if (m_stepTimerStart == -1) {
            m_stepTimerStart = static_cast<int>(now);
        } else if (static_cast<int>(now) - m_stepTimerStart > 2000) {
            m_stepTimerStart = -1;
            for (const PaperPiece& piece : m_pieces) {
                SetObjectParam(piece.looseObject, kObjFadeTo, 0, 500);
                SetObjectParam(piece.glassObject, kObjFadeTo, 0, 1000);
            }
            SetObjectParam(m_boxFinalImage, kObjAlpha, 1, 0);
            SetObjectParam(m_boxFinalImage, kObjFadeTo, 255, 3000);
            m_boxEndState = 0;
            Cue(kCueSchemeShown);
        }
        break;
    case 0: {
        const EAniObject* image = GetAniObject(m_boxFinalImage);
        // A missing picture counts as fully shown, as it counts as faded out in case 1, so the
        // ending cannot get stuck on it.
        if (!image || image->GetAlpha() == 255) {
            m_boxEndState = 4;
            m_boxCursor = 0;
            EMinigameHelpScene::SetButtonsEnabled(true);
            InterfacePanelScene::SetButtonsEnabled(true, true);
            SetCursorVisible(true, true);
            // State 4 is tested at the top of UpdateBoxPuzzle, so the test first runs in the next
            // update, after this line was requested.
            Say(kDlgShifrCompleted);
            SetEvent(kEvBoxMinigameStarted, 3);
        }
        break;
    }
    case 5:
        if (!DnevnikScene::IsDiaryOpen()) {
            for (const PaperPiece& piece : m_pieces) {
                SetObjectParam(piece.looseObject, kObjVisible, 0, 0);
                SetObjectParam(piece.glassObject, kObjVisible, 0, 0);
            }
            SetObjectParam(m_boxFinalImage, kObjAlpha, 254, 0);
            SetObjectParam(m_boxFinalImage, kObjFadeTo, 0, 2000);
            m_boxEndState = 1;
        }
        break;
    case 1: {
        const EAniObject* image = GetAniObject(m_boxFinalImage);
        if (!image || image->GetAlpha() == 0) {
            m_boxEndState = 2;
            // Set before the fade to the same screen, whose entry sees the 2 and calls
            // CloseSolvedBox.
            m_boxScreenRequest = 2;
            if (const std::u16string* current = GetCurrentScreenId())
                GoThroughBlack(*current);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Drawing ----

void Level005Scene_Sherif::RenderBoxPuzzle(const SpriteHolder& holder) {
    // An open diary replaces the whole picture.
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::Render(holder);
        return;
    }
    for (const int object : {m_boxBack, m_boxFullLight, m_boxFlameBlink, m_boxGlass, m_boxGlassLeft, m_boxGlassLight})
        DrawObject(holder, object);
    for (const int object : m_candleHighlights)
        DrawObject(holder, object);
    for (const int object : m_candleFlames)
        DrawObject(holder, object);
    for (const int object : m_candleParticles)
        DrawObject(holder, object);
    DrawObject(holder, m_boxGlassAllFired);
    if (m_boxState == kBoxPieces) {
        DrawObject(holder, m_boxDynamicLight);
        // Same order as the hit test in PressPieces, read the other way round: the last piece
        // drawn is the first one a press can take. Of its two objects the one at alpha 0 stays
        // unseen.
        for (const int index : m_pieceOrder) {
            const PaperPiece& piece = m_pieces[static_cast<std::size_t>(index)];
            DrawObject(holder, piece.looseObject);
            DrawObject(holder, piece.glassObject);
        }
        DrawObject(holder, m_boxFinalImage);
        DrawObject(holder, GetFocusParticlesId());
    }
    EQelDialogScene::Render(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::Render(holder);
    InterfacePanelScene::RenderBackButton(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
    // Depends on the cursor kind, so it has to be set before the titles are drawn below.
    SetTitleOffsetForCursor(m_boxCursor);
    DrawCursorItem(holder, m_pointerX, m_pointerY, true);
    DrawPanelItemTitle(holder);
    DrawTakenItems(holder);
    DrawFlyingItemTrails(holder);
    DrawHintParticles(holder);
    DrawItemParticles(holder);
}

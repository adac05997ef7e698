/*
 * Runs a picture puzzle whose sixteen buttons start turned and are brought upright by clicks.
 * Hovering picks m_hovered, a press only raises m_turnRequest, and the state machine in
 * UpdatePuzzle takes up that request on its next evaluate step. Each turn adjusts m_uprightCount
 * instead of recounting the buttons, and once it reaches kButtonCount the machine goes through
 * settling, fading, holding and vanishing to the report. The two waits on that way share m_wait.
 */
#include "game/temple/minigames/Minigame03Scene.h"

#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::u16string_view kRedFolder = u"levels/level10_temple/minigame03/";

std::u16string RedFile(std::u16string_view name) {
    std::u16string file(kRedFolder);
    file += name;
    file += u".xml";
    return file;
}

// The green room's names: "002_23" for button 0 up to "017_08" for button 15.
std::u16string RedButtonFile(int button) {
    // The first number rises from 2 while the second falls from 23, so button 5 gives "007_18".
    char text[16];
    std::snprintf(text, sizeof text, "%03d_%02d", button + 2, 23 - button);
    return RedFile(std::u16string(text, text + std::char_traits<char>::length(text)));
}

bool Upright(const RotateButton& button) {
    return button.GetAngle() % 360 == 0;
}

// For a non-negative random number the remainder plus one is 1, 2 or 3, so no button starts
// upright. That is why m_uprightCount can start at 0 without a first count.
std::vector<RotateButton> TurnedButtons(EAbstractScene* scene) {
    std::vector<RotateButton> buttons;
    for (int i = 0; i < CTemple_Minigame03Scene::kButtonCount; ++i)
        buttons.emplace_back(scene, CTemple_Minigame03Scene::kButtonMs, RandomInt() % 3 + 1);
    return buttons;
}

} // namespace

CTemple_Minigame03Scene::CTemple_Minigame03Scene()
    : TempleRoomMinigame(kRedRoomDecoration), m_buttons(TurnedButtons(this)), m_highlight(this, 0, false),
      m_finalPicture(this, kFinalMs, false) {}

bool CTemple_Minigame03Scene::Init() {
    m_decoration.Load(m_room);
    // Buttons fill the grid row by row: button 6 gets column 6 % 4 = 2 and row 6 / 4 = 1, which is
    // the point (541, 271).
    for (int i = 0; i < kButtonCount; ++i)
        ButtonAt(i).Load(RedButtonFile(i),
                         {kColumns[static_cast<std::size_t>(i % 4)], kRows[static_cast<std::size_t>(i / 4)]});
    m_highlight.Load(RedFile(u"button_highlight"), {650, 489});
    m_highlight.SetAlpha(0);
    m_highlight.FadeToOver(255, 500);
    m_cues.AddCue(u"mg_3_sound_golo", u"sounds/01/sg_030.ogg", 0);
    m_cues.AddCue(u"mg_3_sound_rotate_btn", u"sounds/01/sg_028.ogg", 0);
    if (m_finalPicture.Load(RedFile(u"final_picture"), {543, 383})) {
        m_finalPicture.SetAlpha(0);
        m_finalPicture.SetOrientation(EAniObject::kOrientCentre);
        m_finalPicture.SetScale(1.0f, 1.0f);
    }
    return true;
}

void CTemple_Minigame03Scene::Update(std::uint32_t now) {
    // Worked out before the base update, so RenderPuzzle leaves the highlight out while the
    // hovered button is busy.
    m_highlightAllowed = !Button(m_hovered).IsBusy();
    TempleRoomMinigame::Update(now);
}

void CTemple_Minigame03Scene::OnPress(int x, int y) {
    // The press does not look up a button itself; it turns whichever one the last hover left in
    // m_hovered. Several presses before the next evaluate step count as one turn.
    if (PointInRect(kGrid, x, y))
        m_turnRequest = true;
}

void CTemple_Minigame03Scene::OnHover(int x, int y) {
    if (!PointInRect(kGrid, x, y)) {
        ShowItem(m_highlight, false);
        return;
    }
    // The rectangles are gathered in button order, so an index into this list is also an index
    // into m_buttons.
    std::vector<platform::gfx::Rect> rects;
    for (const RotateButton& button : m_buttons)
        rects.push_back(button.GetScreenRect());
    m_hovered = HoveredPiece(rects, x, y, m_hovered);
    m_highlight.SetPosition(Button(m_hovered).GetPosition());
    ShowItem(m_highlight, true);
}

void CTemple_Minigame03Scene::UpdatePieces(std::uint32_t now) {
    for (RotateButton& button : m_buttons)
        button.Update(now);
}

bool CTemple_Minigame03Scene::AnyButtonTurning() const {
    for (const RotateButton& button : m_buttons) {
        if (button.IsRotating() || button.IsBusy())
            return true;
    }
    return false;
}

bool CTemple_Minigame03Scene::WaitElapsed(std::uint32_t now) {
    m_wait.Step(now);
    if (!m_wait.Ended())
        return false;
    // The reset makes the same tween ready for the next wait, since both the final fade and the
    // final hold use it.
    m_wait.Reset();
    return true;
}

void CTemple_Minigame03Scene::TurnHovered() {
    PlayCue(u"mg_3_sound_rotate_btn");
    RotateButton& button = ButtonAt(m_hovered);
    const bool wasUpright = Upright(button);
    // A button still turning turns again: the count follows the angle, not the motion.
    button.Turn(RotateButton::kTurnRequested);
    // Leaving upright takes one off and arriving adds one; a turn between two tilted angles
    // changes nothing. This needs GetAngle to give the new angle as soon as Turn returns.
    if (wasUpright)
        --m_uprightCount;
    else if (Upright(button))
        ++m_uprightCount;
}

void CTemple_Minigame03Scene::UpdatePlay(std::uint32_t now) {
    m_decoration.UpdatePlay(now);
    m_highlight.Update(now);
    UpdatePieces(now);
    if (m_uprightCount == kButtonCount) {
        // The value -1 can't match kButtonCount again, so when the fade state returns to play, the
        // m_solved branch runs instead of a second settling.
        m_uprightCount = -1;
        m_solved = true;
        m_state = kStateFinalSettle;
    } else if (m_solved) {
        m_finalPicture.Update(now);
        if (!m_finalPicture.IsFading()) {
            m_state = kStateFinalHold;
            // Shortens the picture's duration from 3000 to 1000 ms before the hold state starts
            // its move, shrink and fade.
            m_finalPicture.SetDuration(kFinalMs / 3);
        }
    } else {
        m_state = kStateEvaluate;
    }
}

void CTemple_Minigame03Scene::UpdatePuzzle(std::uint32_t now) {
    switch (m_state) {
    case kStatePlay:
        UpdatePlay(now);
        break;
    case kStateEvaluate:
        // Play and evaluate alternate from update to update until the puzzle is solved. After that
        // evaluate is not entered again, so later presses turn nothing.
        if (m_turnRequest)
            TurnHovered();
        m_turnRequest = false;
        m_state = kStatePlay;
        break;
    case kStateFinalSettle:
        m_decoration.UpdatePlay(now);
        UpdatePieces(now);
        // The count reaches sixteen when the last turn begins, so the buttons are given time to
        // finish turning before they fade.
        if (AnyButtonTurning())
            break;
        FadeOutForSkip();
        m_finalPicture.FadeIn();
        m_state = kStateFinalFade;
        break;
    case kStateFinalFade:
        m_decoration.UpdatePlay(now);
        if (WaitElapsed(now))
            m_state = kStatePlay;
        break;
    case kStateFinalHold:
        m_decoration.UpdatePlay(now);
        if (!WaitElapsed(now))
            break;
        m_finalPicture.MoveTo(m_room.centre);
        m_finalPicture.StartScaleTween(0.0f, 0.0f);
        m_finalPicture.FadeOut();
        m_finalPicture.SetRotationAngle(-360);
        m_finalPicture.SetRotationTime(2000);
        m_finalPicture.StartRotation();
        PlayCue(u"mg_3_sound_golo");
        m_state = kStateVanish;
        break;
    case kStateVanish:
        m_decoration.UpdateStar(now);
        m_decoration.DriveVanish(now);
        m_finalPicture.Update(now);
        // The move alone decides when the picture has gone; the shrink, fade and rotation are not
        // checked.
        if (!m_finalPicture.IsMoving())
            m_state = kStateReport;
        break;
    default:
        break;
    }
}

void CTemple_Minigame03Scene::FadeOutForSkip() {
    m_highlight.FadeToOver(0, 250);
    for (RotateButton& button : m_buttons)
        button.FadeToOver(0, kFinalMs);
}

bool CTemple_Minigame03Scene::SkipFadeDone() const {
    // FadeOutForSkip gives the buttons the same fade over the same time, so button 0 stands for
    // them all.
    return !m_buttons[0].IsFading();
}

void CTemple_Minigame03Scene::RenderPuzzle(const SpriteHolder& holder) {
    if (m_highlightAllowed && !m_solved)
        m_highlight.Draw(holder);
    for (RotateButton& button : m_buttons)
        button.Draw(holder);
    m_finalPicture.Draw(holder);
}

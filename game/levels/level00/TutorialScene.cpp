/*
 * Asks whether to play the tutorial, then leads through its steps with a text box and a moving
 * arrow until the last step, the skip button or a "no" ends it. Update is a state machine: Start
 * opens the question, a click kept by OnLButtonDown answers it, and the next states show the skip
 * button and then the step. After that NextStep moves m_step, which picks the layout, the text and
 * the allowed clicks. Init loads the pictures and fonts once; from then on they are shown and
 * hidden through their alpha, so Init has to run before Start or RestoreState.
 */
#include "game/levels/level00/TutorialScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"

namespace {

constexpr const char16_t* kTutorialCueClick = u"клик на кнопку";
// The top byte is the alpha: 0xFF makes text opaque, and the colour 0 used elsewhere hides it.
constexpr std::uint32_t kBlack = 0xFF000000u;
// The skip label waits invisible in its own colour until the player says yes.
constexpr std::uint32_t kSkipLabelColor = 0x001B2634u;
constexpr ItemPoint kExtraArrowStart{404, 621};
constexpr ItemPoint kExtraArrowEnd{404, 601};
// StepLinePosition centres the step's lines in this height, counting kLineHeight for each line.
constexpr int kBoxTextHeight = 118;
constexpr int kLineHeight = 25;

} // namespace

// The index here is the step number used by m_step, the saved state and the tests for steps 7, 9
// and 14. The "_a" entries shift it against the text ids: step 9 is id_step_08. Inserting or
// reordering entries changes what those numbers mean. The arrow travels 20 pixels straight up in
// every entry but index 3, where it crosses from {764, 284} to {202, 601}.
const std::array<CTutorialScene::StepLayout, CTutorialScene::kStepCount> CTutorialScene::kSteps = {{
    {u"id_step_01", {485, 529}, {905, 665}, {905, 645}},
    {u"id_step_02", {334, 483}, {551, 621}, {551, 601}},
    {u"id_step_03", {334, 146}, {764, 284}, {764, 264}},
    {u"id_step_03_a", {334, 146}, {764, 284}, {202, 601}},
    {u"id_step_04", {172, 483}, {202, 621}, {202, 601}},
    {u"id_step_05", {334, 483}, {404, 621}, {404, 601}},
    {u"id_step_05_a", {334, 483}, {404, 621}, {404, 601}},
    {u"id_step_06", {334, 305}, {476, 443}, {476, 423}},
    {u"id_step_07", {485, 483}, {892, 621}, {892, 601}},
    {u"id_step_08", {312, 483}, {329, 621}, {329, 601}},
    {u"id_step_09", {172, 483}, {202, 621}, {202, 601}},
    {u"id_step_09_a", {172, 483}, {329, 621}, {329, 601}},
    {u"id_step_10", {172, 37}, {202, 166}, {202, 146}},
    {u"id_step_11", {485, 281}, {868, 417}, {868, 397}},
    {u"id_step_12", {334, 483}, {329, 621}, {329, 601}},
}};

CTutorialScene::CTutorialScene()
    : m_skipButton(this, 1000, true), m_skipHighlight(this, 15, false), m_questionPanel(this, 1000, true),
      m_messageBox(this, 1000, false), m_arrow(this, 500, false), m_extraArrow(this, 500, false),
      m_yesButton(this, 1000, true), m_yesHighlight(this, 20, true), m_noButton(this, 1000, false),
      m_noHighlight(this, 20, false) {}

CTutorialScene::~CTutorialScene() {
    // The destructor's body runs before the members are destroyed, so the AniItem members still
    // exist during this call.
    RemoveAllObjects(true);
}

// A missing text font or picture is logged and the rest still loads, so the result is true even
// then. Code that uses the fonts must therefore accept a null pointer.
bool CTutorialScene::Init() {
    ETextTable& texts = ETextTable::Instance();
    // The table says itself when the file is missing or broken.
    texts.Load(u"rus", u"tutorial_step_texts.xml");

    const char16_t* questionFont = texts.GetParam(u"id_do_tutorial");
    if (!questionFont || *questionFont == u'\0')
        engine::LogWarning("tutorial: the text id_do_tutorial names no font");
    else {
        // The skip label has its own font object because colour belongs to the font: HideQuestion
        // clears the question's fonts just before ShowSkip makes this one black.
        m_skipFont = MakeFont(questionFont, kSkipLabelColor, 1);
        m_questionFont = MakeFont(questionFont, kBlack, 1);
        m_answerFont = MakeFont(questionFont, kBlack, 1);
        // Kept with the others though no text is drawn with it.
        m_spareFont = MakeFont(questionFont, kBlack, 1);
    }
    m_skipText = texts.GetText(u"id_tutorial_skip");
    m_questionText = texts.GetText(u"id_do_tutorial");
    m_yesText = texts.GetText(u"id_yes_tutorial");
    m_noText = texts.GetText(u"id_no_tutorial");

    m_stepTexts.clear();
    for (const StepLayout& step : kSteps)
        m_stepTexts.push_back(texts.GetText(step.textId));

    const char16_t* stepFont = texts.GetParam(u"id_step_01");
    if (!stepFont || *stepFont == u'\0')
        engine::LogWarning("tutorial: the text id_step_01 names no font");
    else
        m_stepFont = MakeFont(stepFont, 0, 0);
    // Start does not set any text, so step 0 relies on the lines wrapped here; NextStep wraps
    // those of the later steps.
    SetStepText(0);

    LoadItem(m_skipButton, u"levels/tutorial/skip_texture.xml", {308, 0}, 0);
    LoadItem(m_skipHighlight, u"levels/tutorial/skip_texture_highlight.xml", {368, 4}, 0);
    LoadItem(m_questionPanel, u"levels/tutorial/back.xml", {335, 206}, 255);
    // This is the box position of step 0 in kSteps, which Start leaves as it is.
    LoadItem(m_messageBox, u"levels/tutorial/msg_back_texture.xml", {485, 529}, 0);
    LoadItem(m_arrow, u"levels/tutorial/arrow_texture.xml", {485, 529}, 0);
    LoadItem(m_extraArrow, u"levels/tutorial/arrow_texture.xml", {485, 529}, 255);
    LoadItem(m_yesButton, u"levels/tutorial/yes_texture.xml", {354, 326}, 255);
    LoadItem(m_yesHighlight, u"levels/tutorial/yes_no_highlight.xml", {370, 327}, 0);
    LoadItem(m_noButton, u"levels/tutorial/no_texture.xml", {516, 326}, 255);
    LoadItem(m_noHighlight, u"levels/tutorial/yes_no_highlight.xml", {532, 327}, 0);

    m_cues.AddCue(kTutorialCueClick, u"sounds/01/smm_001.ogg", 0);
    return true;
}

void CTutorialScene::LoadItem(AniItem& item, const char16_t* file, ItemPoint point, int alpha) {
    if (!item.Load(file, point)) {
        engine::LogWarning("tutorial: cannot load %s", Utf8FromWide(file).c_str());
        return;
    }
    if (item.IsCentred())
        item.SetOrientation(EAniObject::kOrientCentre);
    item.SetAlpha(alpha);
}

std::unique_ptr<EFont> CTutorialScene::MakeFont(const char16_t* fileName, std::uint32_t color, int letterSpacing) {
    auto font = std::make_unique<EFont>();
    if (!font->Load(fileName)) {
        engine::LogWarning("tutorial: cannot load the font %s", Utf8FromWide(fileName).c_str());
        return nullptr;
    }
    font->SetColor(color, true);
    font->SetLetterSpacing(letterSpacing);
    return font;
}

void CTutorialScene::SetFontColor(EFont* font, std::uint32_t color) {
    if (font)
        font->SetColor(color, true);
}

// Leaves no lines when the step is out of range or the font failed to load; the box then shows
// without text.
void CTutorialScene::SetStepText(int step) {
    m_stepLines.clear();
    if (step < 0 || step >= static_cast<int>(m_stepTexts.size()) || !m_stepFont)
        return;
    m_stepFont->WrapText(static_cast<float>(kTextWidth), m_stepTexts[static_cast<std::size_t>(step)], &m_stepLines,
                         false);
    // The same width as for wrapping, so that the lines Render justifies end at the wrap edge.
    m_stepFont->SetJustifyWidth(static_cast<float>(kTextWidth));
}

TutorialRect CTutorialScene::RectOf(const AniItem& item) {
    const platform::gfx::Rect rect = item.GetScreenRect();
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Hands over the last click once and forgets it. Without a pending click x and y stay untouched.
bool CTutorialScene::TakePendingClick(int& x, int& y) {
    if (!m_clickPending)
        return false;
    m_clickPending = false;
    x = m_clickX;
    y = m_clickY;
    return true;
}

void CTutorialScene::Update(std::uint32_t now) {
    m_lastNow = now;
    m_cues.Update(now);
    int x = 0;
    int y = 0;
    switch (m_state) {
    case kStateBuilt:
        // One pass at scale 1 prepares the buttons before kStateStarted measures their rectangles.
        // A Start before the first Update replaces the state, and this pass is left out.
        for (AniItem* item : {&m_skipButton, &m_questionPanel, &m_yesButton, &m_noButton}) {
            item->Update(now);
            item->SetScale(1.0f, 1.0f);
        }
        m_state = kStateIdle;
        break;
    case kStateStarted:
        m_yesRect = RectOf(m_yesButton);
        m_noRect = RectOf(m_noButton);
        m_state = kStateQuestion;
        break;
    case kStateQuestion:
        m_yesHighlight.Update(now);
        m_noHighlight.Update(now);
        if (TakePendingClick(x, y)) {
            if (m_yesRect.Contains(x, y)) {
                m_answer = true;
                // The state changes before the event goes out, so a listener already finds
                // IsQuestionPending false. The question itself is hidden on the next Update.
                m_state = kStateAnswered;
                event_system::CEvent event(kEventYes);
                Publish(static_cast<event_system::CEventPublisher*>(this), &event);
            } else if (m_noRect.Contains(x, y)) {
                m_answer = false;
                m_state = kStateAnswered;
                event_system::CEvent event(kEventNo);
                Publish(static_cast<event_system::CEventPublisher*>(this), &event);
            }
        }
        break;
    case kStateAnswered:
        HideQuestion();
        if (!m_answer) {
            // A "no" therefore sends two events: kEventNo at the click and kEventFinished one
            // Update later.
            Finish();
            break;
        }
        ShowSkip();
        m_state = kStateSkipShowing;
        break;
    case kStateSkipShowing:
        m_skipButton.Update(now);
        for (EFont* font : {m_skipFont.get(), m_stepFont.get()}) {
            if (font)
                font->Update(now);
        }
        if (!m_skipButton.IsFading()) {
            // The skip area is measured only once the button has stopped fading. Until then
            // m_skipRect is empty and contains no point.
            m_skipRect = RectOf(m_skipButton);
            m_state = kStateStepShowing;
        }
        break;
    case kStateStepShowing:
        if (m_skipFont)
            m_skipFont->Update(now);
        if (!m_skipFont || !m_skipFont->IsFading()) {
            m_messageBox.SetAlpha(255);
            m_arrow.SetAlpha(255);
            m_extraArrow.SetAlpha(255);
            SetFontColor(m_stepFont.get(), kBlack);
            // Finish and NextStep can leave m_step at the step count, which would index past the
            // end of kSteps.
            if (IsActive())
                m_arrow.SetPosition(kSteps[static_cast<std::size_t>(m_step)].arrowEnd);
            m_state = kStateStep;
        }
        break;
    case kStateStep:
    case kStateStepClick: {
        m_messageBox.Update(now);
        m_skipHighlight.Update(now);
        if (m_stepFont)
            m_stepFont->Update(now);
        if (IsActive()) {
            const StepLayout& step = kSteps[static_cast<std::size_t>(m_step)];
            BobArrow(m_arrow, step.arrowStart, step.arrowEnd);
            if (m_step == 7 || m_step == 9)
                BobArrow(m_extraArrow, kExtraArrowStart, kExtraArrowEnd);
        }
        // The two states alternate, so a click is looked at on every second Update.
        if (m_state == kStateStep) {
            m_state = kStateStepClick;
            break;
        }
        // The click is used up even when it misses the skip button. Clicks on a step's targets are
        // not handled here; IsClickAllowed answers for those.
        if (TakePendingClick(x, y) && m_skipRect.Contains(x, y)) {
            m_cues.Play(kTutorialCueClick);
            HideAll();
            // Everything is hidden at once, but the finished event follows on the next Update.
            m_state = kStateSkipped;
            break;
        }
        m_state = kStateStep;
        break;
    }
    case kStateSkipped:
        Finish();
        break;
    default:
        break;
    }
}

// Sends an arrow that has come to rest back to its other end. Only y is compared: with the ends
// 621 and 601, an arrow resting at 601 goes back to 621, and one resting at any other height stays
// there.
void CTutorialScene::BobArrow(AniItem& arrow, ItemPoint start, ItemPoint end) {
    arrow.Update(m_lastNow);
    if (arrow.IsMoving())
        return;
    if (arrow.GetPosition().y == start.y)
        arrow.MoveTo(end);
    else if (arrow.GetPosition().y == end.y)
        arrow.MoveTo(start);
}

// The yes and no highlights need no hiding, since Render draws them only in kStateQuestion.
void CTutorialScene::HideQuestion() {
    SetFontColor(m_answerFont.get(), 0);
    SetFontColor(m_questionFont.get(), 0);
    m_yesButton.SetAlpha(0);
    m_noButton.SetAlpha(0);
    m_questionPanel.SetAlpha(0);
}

void CTutorialScene::ShowSkip() {
    m_skipButton.SetAlpha(255);
    SetFontColor(m_skipFont.get(), kBlack);
    SetFontColor(m_stepFont.get(), kBlack);
}

void CTutorialScene::Start() {
    m_state = kStateStarted;
    m_step = 0;
}

// Moves to the next step and lays it out; from step 14 the count reaches 15, which hides
// everything and ends the tutorial.
void CTutorialScene::NextStep() {
    ++m_step;
    if (!IsActive()) {
        HideAll();
        Finish();
        return;
    }
    const StepLayout& step = kSteps[static_cast<std::size_t>(m_step)];
    // The arrow may still be travelling between the previous step's ends, so it is stopped before
    // it is placed anew.
    SetObjectParam(m_arrow.GetObjectIndex(), kObjStop, 0, 0);
    m_arrow.SetPosition(step.arrowStart);
    m_messageBox.SetPosition(step.box);
    m_arrow.MoveTo(step.arrowEnd);
    SetStepText(m_step);
    if (m_step == 7 || m_step == 9) {
        m_extraArrowIndex = 0;
        SetObjectParam(m_extraArrow.GetObjectIndex(), kObjStop, 0, 0);
        // The extra arrow sets off from its end point and the main one from its start point, so at
        // step 9 one goes down from 601 while the other goes up from 621.
        m_extraArrow.SetPosition(kExtraArrowEnd);
        m_extraArrow.MoveTo(kExtraArrowStart);
    }
}

void CTutorialScene::Finish() {
    // The step is set before the event, so listeners see IsActive false, while GetState still
    // gives the old state until Publish returns.
    m_step = kStepCount;
    event_system::CEvent event(kEventFinished);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    m_state = kStateFinished;
}

// False also when no step is active, so a caller has to ask IsActive to tell a blocked click from
// a tutorial that is not running.
bool CTutorialScene::IsClickAllowed(int x, int y) const {
    if (!IsActive())
        return false;
    // A hidden box blocks nothing: clicks pass while the question is up and after
    // SetStepVisible(false).
    if (m_messageBox.GetAlpha() == 0)
        return true;
    // A step without a list in m_stepRects allows only the corner that is always open.
    if (static_cast<std::size_t>(m_step) < m_stepRects.size()) {
        for (const TutorialRect& rect : m_stepRects[static_cast<std::size_t>(m_step)]) {
            if (rect.Contains(x, y))
                return true;
        }
    }
    return kAlwaysAllowed.Contains(x, y);
}

void CTutorialScene::SetStepVisible(bool visible) {
    m_displayed = visible;
    const int alpha = visible ? 255 : 0;
    m_messageBox.SetAlpha(alpha);
    m_arrow.SetAlpha(alpha);
    m_extraArrow.SetAlpha(alpha);
    if (m_stepFont)
        m_stepFont->SetColor((m_stepFont->GetColor() & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24), true);
}

// Leaves m_displayed alone, so the saved display flag still tells what SetStepVisible was last
// given.
void CTutorialScene::HideAll() {
    SetFontColor(m_skipFont.get(), 0);
    m_skipButton.SetAlpha(0);
    m_arrow.SetAlpha(0);
    m_extraArrow.SetAlpha(0);
    m_messageBox.SetAlpha(0);
    SetFontColor(m_stepFont.get(), 0);
}

void CTutorialScene::SaveState(std::vector<int>& values) const {
    values.clear();
    // Asked but not answered, the tutorial has begun no step: it is saved as not started.
    values.push_back(IsQuestionPending() ? -1 : m_step);
    values.push_back(m_displayed ? 1 : 0);
}

// Rebuilds a running step by passing over the question and replaying NextStep. Neither the yes
// event nor the finished event is sent on this path.
void CTutorialScene::RestoreState(const std::vector<int>& values) {
    // A step needs its display flag beside it; anything else restores nothing.
    if (values.size() < 2 || values[0] < 0 || values[0] > kStepCount)
        return;
    // Ended, it stays ended, with nothing of it shown and nothing told.
    if (values[0] == kStepCount) {
        HideAll();
        m_step = kStepCount;
        m_state = kStateFinished;
        return;
    }
    Start();
    m_answer = true;
    HideQuestion();
    ShowSkip();
    m_skipButton.Update(m_lastNow);
    if (m_skipFont)
        m_skipFont->Update(m_lastNow);
    m_messageBox.SetAlpha(255);
    m_arrow.SetAlpha(255);
    m_extraArrow.SetAlpha(255);
    SetFontColor(m_stepFont.get(), kBlack);
    m_arrow.SetPosition(kSteps[0].arrowEnd);
    m_skipButton.SetPosition({511, 17});
    // The state that measures the skip area is passed over here, so the area is given directly.
    m_skipRect = {366, 2, 654, 33};
    m_state = kStateStep;
    // Start has set step 0, so a saved 3 takes three calls. The count is below kStepCount here, so
    // the loop cannot reach Finish.
    for (int i = 0; i < values[0]; ++i)
        NextStep();
    // Comes last because the lines above have made the box, the arrows and the text visible.
    SetStepVisible(values[1] != 0);
}

// Centres the block of lines in the box. With three lines the margin is (118 - 75) / 2 = 21, so in
// a box at y 529 they stand at 550, 575 and 600.
PointF CTutorialScene::StepLinePosition(int line) const {
    const int count = static_cast<int>(m_stepLines.size());
    const ItemPoint box = m_messageBox.GetPosition();
    return {static_cast<float>(box.x + 12),
            static_cast<float>(box.y + (kBoxTextHeight - kLineHeight * count) / 2 + kLineHeight * line)};
}

void CTutorialScene::DrawText(const SpriteHolder& holder, EFont* font, const std::u16string& text, float x, float y,
                              int justify) {
    if (font && !text.empty())
        font->DrawTextAt(holder, text, x, y, justify);
}

void CTutorialScene::Render(const SpriteHolder& holder) {
    if (m_state == kStateBuilt || m_state == kStateIdle)
        return;
    m_skipButton.Draw(holder);
    m_questionPanel.Draw(holder);
    m_yesButton.Draw(holder);
    m_noButton.Draw(holder);
    if (m_state == kStateStep || m_state == kStateStepClick)
        m_skipHighlight.Draw(holder);
    if (m_state == kStateQuestion) {
        m_yesHighlight.Draw(holder);
        m_noHighlight.Draw(holder);
    }
    m_messageBox.Draw(holder);

    // Step 0 is active from Start on, so its text is drawn even behind the question; the step
    // font's colour 0 keeps it unseen until ShowSkip.
    if (IsActive()) {
        const int count = static_cast<int>(m_stepLines.size());
        for (int i = 0; i < count; ++i) {
            const PointF at = StepLinePosition(i);
            // Every line but the last fills the box's width.
            DrawText(holder, m_stepFont.get(), m_stepLines[static_cast<std::size_t>(i)], at.x, at.y,
                     i + 1 < count ? EFont::kJustify : 0);
        }
    }
    DrawText(holder, m_answerFont.get(), m_yesText, 419.0f, 336.0f, 0);
    DrawText(holder, m_answerFont.get(), m_noText, 578.0f, 336.0f, 0);
    if (m_questionFont) {
        const float width = m_questionFont->GetTextWidth(m_questionText);
        DrawText(holder, m_questionFont.get(), m_questionText, 511.0f - width / 2.0f, 276.0f, 0);
    }
    if (m_skipFont) {
        const float width = m_skipFont->GetTextWidth(m_skipText);
        DrawText(holder, m_skipFont.get(), m_skipText, 510.0f - width / 2.0f, 5.0f, 0);
    }
    // The extra arrow keeps its alpha of 255 from Init, so this test is what keeps it off the
    // other steps. The last step, 14, has no arrow at all.
    if (m_step == 9)
        m_extraArrow.Draw(holder);
    if (m_step != 14)
        m_arrow.Draw(holder);
}

int CTutorialScene::OnLButtonDown(int x, int y, int) {
    // Only the newest click is kept; Update looks at it when a state that takes clicks comes
    // round.
    m_clickPending = true;
    m_clickX = x;
    m_clickY = y;
    return -1;
}

// Starts a fade only from fully hidden or fully shown. During a fade the pointer's move is
// ignored, and the highlight catches up at the next mouse move after it.
void CTutorialScene::FollowPointer(AniItem& highlight, const TutorialRect& rect) {
    const bool inside = rect.Contains(m_pointerX, m_pointerY);
    const int alpha = highlight.GetAlpha();
    if (inside && alpha == 0)
        highlight.FadeTo(255);
    else if (!inside && alpha == 255)
        highlight.FadeTo(0);
}

void CTutorialScene::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    m_pointerX = x;
    m_pointerY = y;
    if (m_state == kStateQuestion) {
        FollowPointer(m_yesHighlight, m_yesRect);
        FollowPointer(m_noHighlight, m_noRect);
    }
    FollowPointer(m_skipHighlight, m_skipRect);
}

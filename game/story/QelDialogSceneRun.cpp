// Running a dialogue: starting it at once or after a delay, paging, finishing with or without the
// fade-out, and the presses that drive it.
#include "game/story/QelDialogScene.h"

#include "engine/scene/SceneMath.h"

#include <cmath>

bool EQelDialogScene::StartDialog(std::u16string id, bool swallowFirstClick, int delayMs) {
    // The scene timer refuses an interval of 0, so a zero delay starts at once.
    if (delayMs <= 0)
        return StartNow(id, swallowFirstClick);
    StartTimer(m_startTimer, delayMs, false);
    m_run.pendingId = std::move(id);
    m_run.ignoreFirstPress = swallowFirstClick;
    return true;
}

bool EQelDialogScene::StartNow(const std::u16string& id, bool swallowFirstClick) {
    const int dialog = FindDialog(id);
    if (dialog == -1) {
        // A running dialogue stops; its owner locked itself when it started, so it hears of the end.
        EndDialog(0, m_run.running);
        return false;
    }
    // Checked before anything changes, so a dialogue that runs keeps running as it was.
    const DialogRecord& record = m_dialogs[static_cast<std::size_t>(dialog)];
    if (record.phrases.empty())
        return false;
    const int person = FindPerson(record.phrases.front().speaker);
    if (person == -1)
        return false;
    const bool onePhrase = record.phrases.size() == 1;

    OnDialogStart(id);
    m_run.dialogIndex = dialog;
    m_run.personIndex = person;
    m_run.phraseIndex = 0;
    m_run.pageIndex = 0;
    m_run.pageStart = -1;
    m_run.fadeOutStart = -1;
    m_run.state = 0;
    // A press taken by a dialogue that ended before serving it does not turn this one's page.
    m_run.advanceRequest = false;
    ShowButtonsFor(onePhrase);
    SetDialogAlpha(255);
    m_run.promptPulseStart = -1;
    m_run.running = true;
    m_run.ignoreFirstPress = swallowFirstClick;

    EAniObject* back = Object(m_back);
    if (m_layout.fadeInMode == 1 || (back && back->GetCurrentAnimation() == 1)) {
        for (EAniObject* object : {static_cast<EAniObject*>(&m_fontA), static_cast<EAniObject*>(&m_fontB), back}) {
            if (!object)
                continue;
            object->SetAlpha(0);
            object->FadeTo(255, kFadeInMs);
        }
    } else {
        m_fontA.SetAlpha(255);
        m_fontB.SetAlpha(255);
        if (back)
            back->SetAlpha(255);
    }
    return true;
}

void EQelDialogScene::ShowButtonsFor(bool lastPhrase) {
    if (EButton* skip = Button(m_skipButton))
        skip->SetVisible(!lastPhrase);
    if (EButton* close = Button(m_closeButton))
        close->SetVisible(lastPhrase);
}

void EQelDialogScene::OnTimer(int index) {
    if (index == m_startTimer && m_startTimer != -1)
        StartNow(m_run.pendingId, m_run.ignoreFirstPress);
}

const DialogPhrase* EQelDialogScene::CurrentPhrase() const {
    if (m_run.dialogIndex < 0 || m_run.dialogIndex >= static_cast<int>(m_dialogs.size()))
        return nullptr;
    const std::vector<DialogPhrase>& phrases = m_dialogs[static_cast<std::size_t>(m_run.dialogIndex)].phrases;
    if (m_run.phraseIndex < 0 || m_run.phraseIndex >= static_cast<int>(phrases.size()))
        return nullptr;
    return &phrases[static_cast<std::size_t>(m_run.phraseIndex)];
}

DialogPhrase* EQelDialogScene::CurrentPhrase() {
    return const_cast<DialogPhrase*>(static_cast<const EQelDialogScene*>(this)->CurrentPhrase());
}

bool EQelDialogScene::IsLastPhrase() const {
    if (!CurrentPhrase())
        return false;
    return m_run.phraseIndex + 1 ==
           static_cast<int>(m_dialogs[static_cast<std::size_t>(m_run.dialogIndex)].phrases.size());
}

void EQelDialogScene::UpdateDialog(std::uint32_t now) {
    UpdateTimers(now);
    UpdateHeroine(now);
    if (m_run.promptPulseStart == -1) {
        m_run.promptPulseStart = static_cast<int>(now);
        m_run.promptPulse = 0.0f;
    } else {
        const float cycles =
            static_cast<float>(static_cast<int>(now - static_cast<std::uint32_t>(m_run.promptPulseStart))) /
            static_cast<float>(kPromptPeriodMs);
        m_run.promptPulse = std::sin(cycles * 2.0f * engine::kPi) / 2.0f + 0.5f;
    }
    if (m_run.state == 0)
        RunningStep(now);
    else if (m_run.state == 1)
        FadeOutStep(now);
}

void EQelDialogScene::RunningStep(std::uint32_t now) {
    if (!m_run.running)
        return;
    UpdateObject(now, m_back);
    m_fontA.Update(now);
    m_fontB.Update(now);
    // A phrase's time is the player's to read it: a page fading in is not shown yet.
    if (m_run.pageStart == -1 && !m_fontA.IsFading() && !m_fontB.IsFading())
        m_run.pageStart = static_cast<int>(now);
    if (m_run.advanceRequest) {
        NextPhrase(now);
        m_run.advanceRequest = false;
    }
    for (const int handle : {m_skipButton, m_closeButton}) {
        EButton* button = Button(handle);
        if (!button)
            continue;
        button->Update(now);
        const bool clicked = button->WasClicked();
        // One finish per update: the dialogue may have ended just now.
        if (!m_run.running || m_run.state != 0)
            continue;
        if (clicked) {
            FinishDialog(now);
            continue;
        }
        const DialogPhrase* phrase = CurrentPhrase();
        // The last phrase's time counts from the first update that showed its page whole; a
        // page turned in this update has not been shown yet.
        if (button->IsVisible() && IsLastPhrase() && phrase->time != -1 && m_run.pageStart != -1 &&
            now - static_cast<std::uint32_t>(m_run.pageStart) > static_cast<std::uint32_t>(phrase->time))
            FinishDialog(now);
    }
}

void EQelDialogScene::NextPhrase(std::uint32_t now) {
    m_run.pageStart = -1;
    const DialogPhrase* phrase = CurrentPhrase();
    const int lineCount = phrase ? static_cast<int>(phrase->lines.size()) : 0;
    if ((m_run.pageIndex + 1) * kLinesPerPage < lineCount) {
        ++m_run.pageIndex;
    } else if (phrase && !IsLastPhrase()) {
        ++m_run.phraseIndex;
        m_run.pageIndex = 0;
        m_run.personIndex = FindPerson(CurrentPhrase()->speaker);
        if (IsLastPhrase())
            ShowButtonsFor(true);
    } else {
        FinishDialog(now);
    }
    m_run.promptPulseStart = -1;
}

void EQelDialogScene::FinishDialog(std::uint32_t now) {
    m_run.pageStart = -1;
    m_run.fadeOutStart = -1;
    if (!m_layout.fadeOutOnFinish)
        EndDialog(now, true);
    else
        m_run.state = 1;
}

void EQelDialogScene::FadeOutStep(std::uint32_t now) {
    if (m_run.fadeOutStart == -1) {
        m_run.fadeOutStart = static_cast<int>(now);
        m_run.fadeOutProgress = 0.0f;
        return;
    }
    float progress = static_cast<float>(static_cast<int>(now - static_cast<std::uint32_t>(m_run.fadeOutStart))) /
                     static_cast<float>(kFadeOutMs);
    const bool done = progress > 1.0f;
    if (done)
        progress = 1.0f;
    m_run.fadeOutProgress = progress;
    if (done)
        EndDialog(now, true);
    // After the end notification too: the last step leaves the panel transparent.
    SetDialogAlpha(255 - engine::TruncToInt(progress * 255.0f));
}

void EQelDialogScene::EndDialog(std::uint32_t now, bool notify) {
    m_run.state = 0;
    m_run.pageStart = -1;
    m_run.fadeOutStart = -1;
    m_run.fadeOutProgress = 0.0f;
    m_run.running = false;
    if (notify)
        OnDialogEnd(now);
}

void EQelDialogScene::CancelDialog() {
    EndDialog(0, false);
}

bool EQelDialogScene::IsPointOnLineBox(int x, int y) const {
    EAniObject* back = GetAniObject(m_back);
    if (!m_run.running || m_run.personIndex == -1 || !back)
        return false;
    // The box stands where the drawing puts it, at the speaker's anchor.
    const PointF drawnAt = back->GetPosition();
    back->SetPositionVector(GetSpeakerAnchor(m_run.personIndex));
    const platform::gfx::Rect rect = back->GetScreenRect();
    back->SetPositionVector(drawnAt);
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

int EQelDialogScene::OnMouseDown(int, int, int) {
    if (m_run.ignoreFirstPress) {
        m_run.ignoreFirstPress = false;
        return -1;
    }
    if (m_run.running && m_run.state == 0) {
        m_run.advanceRequest = true;
        return 1;
    }
    return -1;
}

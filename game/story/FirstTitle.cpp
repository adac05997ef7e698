/*
 * Plays a group of text lines as one small timed state machine per line. AddLine only collects
 * requests, and Init turns them into drawable lines, so lines added after Init never show. Update
 * moves each line from waiting to shown, while OnLButtonDown, reached by a press or from Update
 * itself, sends them all to dismissed, from where Update fades them out. Both share a line's start
 * and wait: start goes back to -1 at each change of state, so every state times itself from its
 * own first update.
 */
#include "game/story/FirstTitle.h"

#include "engine/data/TextTable.h"

#include <new>

CFirstTitle::~CFirstTitle() {
    CFirstTitle::RemoveAllObjects(true);
}

int CFirstTitle::AddLine(const char16_t* textId, PointF position, int delayMs, int holdMs) {
    if (!textId)
        return -1;
    m_requested.push_back(TitleLineSpec{textId, position, delayMs, holdMs});
    return static_cast<int>(m_requested.size()) - 1;
}

bool CFirstTitle::Init() {
    float shift = 0.0f;
    for (std::size_t i = 0; i < m_requested.size(); ++i) {
        const TitleLineSpec& request = m_requested[i];
        TitleLine line;
        line.font.reset(new (std::nothrow) EFont());
        if (line.font) {
            line.font->Load(kFontFile);
            line.font->SetAlpha(0);
        }
        line.text = ETextTable::Instance().GetText(request.textId);
        line.wait = request.delayMs;
        line.hold = request.holdMs;
        line.position = {request.position.x, request.position.y + shift};
        // A short first line takes the second one's text; everything after moves up.
        if (i == 0 && m_requested.size() > 1 && line.font && line.font->GetTextWidth(line.text) < kJoinWidth) {
            line.text += ETextTable::Instance().GetText(m_requested[1].textId);
            // The joined line keeps the first one's delay and position, and the second request is
            // skipped so its text is not built twice. With lines at y 300, 350 and 400, the third
            // is then drawn at 350.
            shift = kJoinShift;
            ++i;
        }
        m_lines.push_back(std::move(line));
    }
    return true;
}

void CFirstTitle::Render(const SpriteHolder& holder) {
    for (TitleLine& line : m_lines) {
        if (line.font)
            line.font->DrawText(holder, line.text, line.position, 0);
    }
}

void CFirstTitle::Update(std::uint32_t now) {
    std::size_t faded = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        TitleLine& line = m_lines[i];
        if (line.font)
            line.font->Update(now);
        // Meaningless while start is -1, so the cases below test for that before they use it.
        // Unsigned subtraction keeps the difference right when the clock wraps.
        const std::uint32_t elapsed = now - static_cast<std::uint32_t>(line.start);
        switch (line.state) {
        case TitleLine::kWaiting:
            if (line.start == -1) {
                line.start = static_cast<int>(now);
            } else if (elapsed > static_cast<std::uint32_t>(line.wait)) {
                if (line.font)
                    line.font->FadeTo(255, kFadeInMs);
                line.state = TitleLine::kShown;
                line.start = -1;
            }
            break;
        case TitleLine::kShown:
            // The stay is counted from the end of the fade-in, not from its start: 4000 ms of
            // fading, then 3000 ms at rest.
            if (line.font && line.font->IsFading())
                break;
            if (line.start == -1) {
                line.start = static_cast<int>(now);
            } else if (i + 1 == m_lines.size() && elapsed > static_cast<std::uint32_t>(kLastLineStayMs)) {
                OnLButtonDown(0, 0, 0);
                i = m_lines.size(); // nothing more this update
            }
            break;
        case TitleLine::kDismissed:
            if (line.start == -1) {
                line.start = static_cast<int>(now);
            } else if (elapsed > static_cast<std::uint32_t>(line.wait)) {
                if (line.font)
                    line.font->FadeTo(0, kFadeOutMs);
                line.state = TitleLine::kFadingOut;
                line.start = -1;
            }
            break;
        case TitleLine::kFadingOut:
            // A line without a font counts as faded, or the title could never finish.
            if (!line.font || !line.font->IsFading())
                ++faded;
            break;
        default:
            break;
        }
    }
    // With no lines at all 0 equals 0, so the first update already finishes the title. The flag is
    // set before publishing, so a listener that calls back in cannot cause a second event.
    if (faded == m_lines.size() && !m_finished) {
        m_finished = true;
        event_system::CEvent event(kEventFinished);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
}

int CFirstTitle::OnLButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    for (TitleLine& line : m_lines) {
        // Lines already on their way out are skipped, so repeated presses do not restart their
        // hold or fade.
        if (line.state == TitleLine::kDismissed || line.state == TitleLine::kFadingOut)
            continue;
        line.state = TitleLine::kDismissed;
        line.start = -1;
        line.wait = line.hold;
    }
    return -1;
}

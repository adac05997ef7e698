// The open diary's frame: drawing, update, input and the task list's event.
#include "game/interface/DnevnikScene.h"

#include "game/interface/PictureAndTextScene.h"

// The task list takes precedence: a shown book is drawn only while m_tasker is not shown. With
// neither, just the frame, buttons, captions and marks appear. Later draws cover earlier ones, so
// the order here is the layering.
void DnevnikScene::Render(const SpriteHolder& holder) {
    if (!m_open)
        return;
    DrawObject(holder, m_back);
    DrawObject(holder, m_closeButton);
    for (const int button : m_tabButtons)
        DrawObject(holder, button);
    if (m_tasker.IsShown()) {
        DrawObject(holder, m_ornament);
        DrawObject(holder, m_pen);
        m_tasker.Render(holder);
    } else if (m_shownBook) {
        // The history book lies under the decorations, the bookmarks over them.
        if (m_currentTab == kDiaryTabHistory) {
            m_shownBook->Render(holder);
            DrawObject(holder, m_ornament);
            DrawObject(holder, m_pen);
        } else {
            DrawObject(holder, m_ornament);
            DrawObject(holder, m_pen);
            m_shownBook->Render(holder);
        }
    }
    DrawCaptions(holder);
    for (const int mark : m_tabMarks)
        DrawObject(holder, mark);
    RenderOverlay(holder);
}

void DnevnikScene::DrawCaptions(const SpriteHolder& holder) {
    for (int i = 0; i < kCaptionCount; ++i) {
        DiaryCaption& caption = m_captions[static_cast<std::size_t>(i)];
        // Centres the text by measuring it on every draw: a 100 wide caption on centre 656 starts
        // at x 606. The stored caption.x is not used, only caption.y.
        const float x = kCaptionCentres[i] - caption.font.GetTextWidth(caption.text) / 2.0f;
        caption.font.DrawText(holder, caption.text, {x, caption.y}, 0);
    }
}

// A closed diary runs no timers and no animations. Objects are updated before the clicks are read
// below.
void DnevnikScene::Update(std::uint32_t now) {
    if (!m_open)
        return;
    UpdateTimers(now);
    UpdateObject(now, m_closeButton);
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        UpdateObject(now, m_tabButtons[i]);
        UpdateObject(now, m_tabMarks[i]);
    }
    m_tasker.Update(now);
    if (m_shownBook)
        m_shownBook->Update(now);

    EButton* close = Button(m_closeButton);
    if (close && close->WasClicked() && m_open) {
        SetOpen(false, m_globalStore, m_levelStore, -1);
        OnCloseButton();
    }
    // m_open is tested again because the close branch above may just have shut the diary, and a
    // tab must not switch after that. A click on the current tab is ignored.
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        EButton* button = Button(m_tabButtons[i]);
        if (button && button->WasClicked() && m_open && static_cast<int>(i) != m_currentTab)
            SelectTab(static_cast<int>(i));
    }
}

int DnevnikScene::OnLButtonDown(int x, int y, int keys) {
    if (m_shownBook)
        m_shownBook->OnLButtonDown(x, y, keys);
    // The diary's own buttons only: in a level the scene's other input objects have had the
    // press already, and a second one would undo a toggle.
    int result = -1;
    // All four buttons get the press, even after one has taken it. The last answer other than -1
    // is returned, so -1, 5, -1, -1 gives 5. The book's own answer is not passed on.
    for (const int handle : {m_closeButton, m_tabButtons[0], m_tabButtons[1], m_tabButtons[2]}) {
        if (EAniObject* button = GetAniObject(handle)) {
            const int taken = button->OnLButtonDown(x, y, keys);
            if (taken != -1)
                result = taken;
        }
    }
    return result;
}

void DnevnikScene::OnMouseMove(int x, int y, int keys) {
    if (m_shownBook)
        m_shownBook->OnMouseMove(x, y, keys);
    for (const int handle : {m_closeButton, m_tabButtons[0], m_tabButtons[1], m_tabButtons[2]}) {
        if (EAniObject* button = GetAniObject(handle))
            button->OnMouseMove(x, y, keys);
    }
}

bool DnevnikScene::OnEvent(void* sender, event_system::CEvent* event) {
    // The sender arrives as a bare address, so m_tasker is cast to its publisher base before
    // comparing: a base part can lie at a different address from the whole object.
    if (sender != static_cast<event_system::CEventPublisher*>(&m_tasker) || !event ||
        event->m_type != CTaskerSceneEvent::kCode)
        return false;
    auto* changed = dynamic_cast<CTaskerSceneEvent*>(event);
    if (!changed)
        return false;
    // The pointers lead into the event itself, so an owner that needs the texts after the event is
    // gone must copy them.
    OnTasksChanged(&changed->activeTexts, &changed->finishedTexts);
    return true;
}

// The comics player's life, input, the action player's events and the saved state.
#include "game/story/ComicsScene.h"

#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

// Presses and saved state follow m_actionFormat: the classic branch works on this class's own
// strips, the other passes the work to m_comics2. A press runs through OnComicsPress to PressPage,
// and the player's answer comes back through OnComics2Event, which moves m_state and republishes
// under other codes. The level's comics must be read before LoadComicsState, because the format
// decides how the saved element is understood.
ComicsScene::ComicsScene() = default;

ComicsScene::~ComicsScene() {
    ComicsScene::ResetComics(true);
}

void ComicsScene::ForgetHandles() {
    for (int* handle : {&m_textBack, &m_panelLeft, &m_panelRight, &m_panelLine, &m_skipButton, &m_nextButton,
                        &m_hintParticles, &m_greyNext, &m_blackBand})
        *handle = -1;
}

void ComicsScene::ResetComics(bool free) {
    // The call is qualified because RemoveAllObjects is overridden to call ResetComics; a virtual
    // call here would recurse without end.
    EAbstractScene::RemoveAllObjects(free);
    // The entries are gone; the next objects added would take these handles.
    ForgetHandles();
    m_comics.clear();
    m_persons.clear();
    m_currentComics = -1;
    m_currentSlideSet = -1;
    m_currentSpeaker = -1;
    m_nextSpeaker = -1;
    m_display = {};
}

// ---- Input ----

int ComicsScene::OnComicsMouse(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    return OnComicsPress(x, y, keys);
}

int ComicsScene::OnComicsPress(int x, int y, int keys) {
    const int result = PressPage(x, y, keys);
    // The hook runs after the page had its turn and whatever the result, so a press that gave -1
    // is reported too.
    OnComicsPressed();
    return result;
}

int ComicsScene::PressPage(int x, int y, int keys) {
    EButton* next = Button(m_nextButton);
    if (m_actionFormat) {
        EButton* skip = Button(m_skipButton);
        if (!next || !skip || next->HitTest(x, y) || skip->HitTest(x, y))
            return -1;
        // Set before the press is passed on: the player can publish from inside the call, and an
        // event that sets kWaiting must have the last word.
        m_state = kShowing;
        return m_comics2.OnLButtonDown(x, y, keys);
    }
    if (!CurrentSet() || !next || next->HitTest(x, y))
        return -1;
    OnNextClicked();
    return 0;
}

int ComicsScene::ForwardKeyToComics2(int keyCode, int keyData) {
    if (!m_actionFormat)
        return -1;
    m_comics2.OnKeyDown(keyCode, keyData);
    return 0;
}

bool ComicsScene::OnComics2Event(void* sender, event_system::CEvent* event) {
    // Both sides are compared as CEventPublisher pointers, since a base subobject can have another
    // address than the whole object and sender carries no type.
    if (!event || sender != static_cast<event_system::CEventPublisher*>(&m_comics2))
        return false;
    const auto publish = [this](int code) {
        event_system::CEvent own(code);
        Publish(static_cast<event_system::CEventPublisher*>(this), &own);
    };
    // The player's numbers differ from this scene's: its 3 goes out as 2, its 2 as 0 and its 4 as
    // 1. Its page events 0 and 1 are not republished.
    switch (event->m_type) {
    case CComicsScene2::COMICS::kEventFinished:
        m_state = kWaiting;
        m_hintStart = -1;
        OnComicsEnd();
        publish(2);
        return true;
    case CComicsScene2::COMICS::kEventLastSlide:
        m_state = kWaiting;
        m_hintStart = -1;
        publish(0);
        return true;
    case CComicsScene2::COMICS::kEventFadingOut:
        publish(1);
        return true;
    case CComicsScene2::COMICS::kEventPageShown:
        m_state = kWaiting;
        m_hintStart = -1;
        return true;
    case CComicsScene2::COMICS::kEventPageDone:
        m_state = kShowing;
        return true;
    default:
        return false;
    }
}

// ---- Saved state ----

bool ComicsScene::SaveComicsState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement element("comics_data");
    if (m_actionFormat) {
        m_comics2.SaveState(&element);
    } else {
        const ComicsStrip* strip = CurrentStrip();
        // Here the attribute holds a strip id, in the action format a list counter. The slide set
        // is not saved.
        element.SetAttribute("current_comics", strip ? Utf8FromWide(strip->id) : std::string());
    }
    // InsertEndChild stores a clone, so the local element may go out of scope.
    return parent->InsertEndChild(element) != nullptr;
}

void ComicsScene::LoadComicsState(const TiXmlElement* parent) {
    const TiXmlElement* element = parent ? parent->FirstChildElement("comics_data") : nullptr;
    if (!element)
        return;
    if (m_actionFormat) {
        std::vector<std::u16string> ids;
        if (m_comics2.LoadState(element, ids))
            PlayComicsList(ids, true);
        return;
    }
    if (element->Attribute("current_comics"))
        PlayComics(XmlAttributeUtf8(element, "current_comics"));
}

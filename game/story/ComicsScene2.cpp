// The action player: persons and font, the queue of comics, stopping and skipping, the events
// it passes on, its drawing and input, and its saved state.
#include "game/story/ComicsScene2.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "game/story/ComicsParsing.h"

#include <tinyxml.h>

#include <algorithm>

// Plays one comics at a time: m_current borrows a pointer from m_comics, and m_queue holds only
// the ids still to come. Begin subscribes to a comics and starts it, Update drives it, and its
// finish event returns to OnComicsEvent, which takes the next queued id or lets Stop settle the
// player. Stopping a playing comics therefore takes two passes, first the fade and then the
// settling. Comics must be read before Init and SetTextFont, which work through the list as it
// stands.
CComicsScene2::CComicsScene2() = default;

CComicsScene2::~CComicsScene2() = default;

int CComicsScene2::AddPerson(std::u16string id, int portrait) {
    m_persons.push_back({std::move(id), portrait});
    return static_cast<int>(m_persons.size()) - 1;
}

bool CComicsScene2::SetTextFont(EFont* font) {
    if (!font)
        return false;
    m_font = font;
    WrapTexts(font, kTextWidth);
    return true;
}

void CComicsScene2::WrapTexts(EFont* font, int width) {
    for (auto& comics : m_comics) {
        comics->font = font;
        for (auto& slide : comics->slides) {
            for (COMICS::SLIDE::TEXT_BLOCK& block : slide->textBlocks) {
                // The narrator's text gets 555 instead of the given width.
                block.width = block.authorId == kNarrator ? kNarratorWidth : width;
                if (block.hasBreaks) {
                    // Text with explicit breaks is never wrapped: each paragraph becomes exactly
                    // one line.
                    block.lines = block.paragraphs;
                    continue;
                }
                // The one paragraph is the text without its markup.
                block.lines.clear();
                if (font && !block.paragraphs.empty())
                    font->WrapText(static_cast<float>(block.width), block.paragraphs.front(), &block.lines, false);
                // Keeps an alignment entry for every line. A paragraph with one entry that wraps
                // into four lines gets three more, all kNormal.
                while (block.alignment.size() < block.lines.size())
                    block.alignment.push_back(COMICS::SLIDE::TEXT_BLOCK::kNormal);
            }
        }
    }
    if (font) {
        font->SetJustifyWidth(static_cast<float>(kTextWidth));
        font->SetColor(0, true);
    }
}

bool CComicsScene2::Init() {
    m_mask = AddAniObject(kMaskFile);
    m_black = AddAniObject(kBlackFile);
    // The black stays transparent until a fade raises it, otherwise it would cover the picture
    // from the start.
    if (EAniObject* black = GetAniObject(m_black))
        black->SetAlpha(0);
    for (auto& comics : m_comics)
        comics->Init(*this);
    return true;
}

void CComicsScene2::Reset() {
    // Cleared before m_comics, which owns the object it points to.
    m_current = nullptr;
    m_playing = 0;
    m_queue.clear();
    m_listCounter = -1;
    m_comics.clear();
    m_persons.clear();
    m_font = nullptr;
    m_subScene = nullptr;
    RemoveAllObjects(true);
    m_mask = -1;
    m_black = -1;
}

CComicsScene2::COMICS* CComicsScene2::FindComics(std::u16string_view id) const {
    // Searched from the back, so of two comics with the same id the one read later wins.
    for (auto it = m_comics.rbegin(); it != m_comics.rend(); ++it) {
        if ((*it)->id == id)
            return it->get();
    }
    return nullptr;
}

// ---- Playing ----

void CComicsScene2::StartComics(const std::u16string& id) {
    // With ids still queued the running comics is simply replaced. Either way Begin changes
    // m_current, and events from the comics left behind then fail the sender test in
    // OnComicsEvent.
    if (m_playing == 1 && m_queue.empty())
        Stop(false);
    if (!Begin(id))
        StartQueued();
}

bool CComicsScene2::Begin(const std::u16string& id) {
    COMICS* comics = FindComics(id);
    if (!comics) {
        engine::LogWarning("comics \"%s\" not found; skipped", Utf8FromWide(id).c_str());
        return false;
    }
    m_current = comics;
    for (const int code : {COMICS::kEventPageDone, COMICS::kEventPageShown, COMICS::kEventFinished,
                           COMICS::kEventLastSlide, COMICS::kEventFadingOut})
        comics->Subscribe(code, this);
    // Authors are resolved at every start, so persons added after the comics were read still
    // count.
    comics->ResolveAuthors(m_persons);
    if (EAniObject* black = GetAniObject(m_black)) {
        // A previous comics may have left the black opaque or in mid-fade, which would hide the
        // new one.
        black->SetAlpha(0);
        black->StopFade();
    }
    // Set before Start, so that a finish published from inside it can still put the flag back to
    // 0.
    m_playing = 1;
    comics->Start();
    return true;
}

void CComicsScene2::StartQueued() {
    while (!m_queue.empty()) {
        const std::u16string id = std::move(m_queue.front());
        // The id leaves the queue before it starts, so SaveState does not write it twice. With an
        // unknown id followed by a known one, the first is dropped with a warning and the second
        // starts.
        m_queue.erase(m_queue.begin());
        if (Begin(id))
            return;
    }
    Stop(false);
}

void CComicsScene2::PlayList(const std::vector<std::u16string>& ids) {
    if (ids.empty())
        return;
    m_queue = ids;
    m_listCounter = 0;
    StartQueued();
}

void CComicsScene2::Stop(bool dropQueue) {
    // While the fade runs, m_current and m_playing stay set and the queue survives unless
    // dropQueue is given. A second Stop during the fade finds another state, falls through and
    // ends everything at once, queue included.
    if (m_current && m_current->GetState() == COMICS::kStatePlaying) {
        m_current->Finish(true);
        if (dropQueue)
            m_queue.clear();
        return;
    }
    // Settled before the event: a listener may start the next comics from inside it.
    m_current = nullptr;
    m_queue.clear();
    m_playing = 0;
    PublishCode(COMICS::kEventFinished);
}

void CComicsScene2::Next() {
    if (!m_current) {
        Stop(false);
        return;
    }
    if (m_current->CanTurnPage())
        m_current->OnNext();
    else
        m_current->RequestSkip();
}

void CComicsScene2::PublishCode(int code) {
    event_system::CEvent event(code);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

bool CComicsScene2::OnComicsEvent(void* sender, event_system::CEvent* event) {
    if (!event || !m_current || sender != static_cast<event_system::CEventPublisher*>(m_current))
        return false;
    switch (event->m_type) {
    case COMICS::kEventFinished:
        // The finish of a comics inside a list is not passed on. For two comics, the first one's
        // finish only starts the second, and listeners hear event 3 after the second.
        if (m_queue.empty())
            Stop(false);
        else
            StartQueued();
        break;
    case COMICS::kEventPageShown:
    case COMICS::kEventPageDone:
    case COMICS::kEventLastSlide:
    case COMICS::kEventFadingOut:
        PublishCode(event->m_type);
        break;
    default:
        break;
    }
    return false;
}

// ---- Scene slots ----

void CComicsScene2::Render(const SpriteHolder& holder) {
    if (!m_current)
        return;
    // Drawn from back to front, with the black last so that its fade covers the sub-scene, the
    // comics and the mask. Text is a separate pass and lies above them when DrawText is called
    // afterwards.
    if (m_subScene)
        m_subScene->Render(holder);
    m_current->Render(holder);
    DrawObject(holder, m_mask);
    DrawObject(holder, m_black);
}

void CComicsScene2::DrawText(const SpriteHolder& holder) {
    if (m_current)
        m_current->DrawText(holder);
}

void CComicsScene2::Update(std::uint32_t now) {
    if (m_font)
        m_font->Update(now);
    if (m_subScene)
        m_subScene->Update(now);
    if (m_current)
        m_current->Update(now);
    // Updated last, so a fade that the comics starts in its own update is already stepped in this
    // call.
    UpdateObject(now, m_black);
}

int CComicsScene2::OnMessage(int message, int parameter) {
    return m_subScene ? m_subScene->OnMessage(message, parameter) : -1;
}

int CComicsScene2::OnLButtonDown(int x, int y, int keys) {
    // The position is not tested: any press that arrives here turns the page, so the caller has to
    // keep back presses meant for its own buttons.
    if (m_playing == 1)
        Next();
    return EAbstractScene::OnLButtonDown(x, y, keys);
}

void CComicsScene2::OnKeyDown(int, int) {
    if (m_playing == 1)
        Next();
}

// ---- Saved state ----

void CComicsScene2::SaveState(TiXmlElement* element) const {
    if (!element)
        return;
    element->SetAttribute("current_comics", m_listCounter);
    std::u16string list;
    // The running id comes first and each id ends with a space: a running a with b and c queued
    // gives "a b c ". An id containing a space would be read back as two.
    if (m_current)
        list += m_current->id + u' ';
    for (const std::u16string& id : m_queue)
        list += id + u' ';
    element->SetAttribute("comics_list", Utf8FromWide(list));
}

bool CComicsScene2::LoadState(const TiXmlElement* element, std::vector<std::u16string>& ids) {
    if (!element)
        return false;
    if (element->Attribute("current_comics"))
        m_listCounter = XmlAttributeInt(element, "current_comics", m_listCounter);
    const char* value = element->Attribute("comics_list");
    if (!value)
        return false;
    std::string list(value);
    comics::CutUtf8(list);
    std::vector<std::u16string> read;
    std::size_t start = 0;
    while (start <= list.size()) {
        // Without a further space the end is the list's size. For "a b c ", of size 6, the last
        // pass has start and end at 6, adds nothing, and start 7 ends the loop. Doubled spaces are
        // skipped the same way.
        const std::size_t end = std::min(list.find(' ', start), list.size());
        if (end > start)
            read.push_back(WideFromUtf8(std::string_view(list).substr(start, end - start)));
        start = end + 1;
    }
    // The caller's ids are replaced only here, so a missing list attribute leaves them as they
    // were.
    ids = std::move(read);
    return !ids.empty();
}

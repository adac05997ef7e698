// One action comics playing: slides waiting for their time, running their actions, paging their
// text blocks with a speaker's portrait, skips, and the fade to black at the end.
#include "game/story/ComicsActionReactors.h"
#include "game/story/ComicsScene2.h"

#include <algorithm>

namespace {

using Comics = CComicsScene2::COMICS;
using Slide = Comics::SLIDE;

// Signed, because the line positions it is compared with use -1 for "no text started".
int LineCount(const Slide& slide) {
    return static_cast<int>(slide.pageLines.size());
}

} // namespace

// ---- Records ----

Comics::COMICS() = default;
Comics::~COMICS() = default;
Slide::SLIDE() = default;
Slide::~SLIDE() = default;
Slide::ACTION::ACTION() = default;
Slide::ACTION::~ACTION() = default;

// Gives each action its object handle and must run before playing, since Object() finds nothing
// without the player. An alias child takes over the handle its master has at this moment, so the
// master has to come earlier in the list. Objects made here start fully transparent.
void Comics::Init(CComicsScene2& player) {
    m_player = &player;
    for (auto& slide : slides) {
        for (auto& action : slide->actions) {
            if (!action->aliasChild.empty()) {
                action->handle = FindMasterHandle(action->aliasChild);
                continue;
            }
            action->handle = player.AddAniObject(action->fileName);
            if (EAniObject* object = player.GetAniObject(action->handle))
                object->SetAlpha(0);
        }
    }
}

// Returns the handle of the first action with this master name, so with duplicates the earliest
// wins. The result is -1 if no action has the name.
int Comics::FindMasterHandle(std::u16string_view aliasChild) const {
    for (const auto& slide : slides) {
        for (const auto& action : slide->actions) {
            if (action->aliasMaster == aliasChild)
                return action->handle;
        }
    }
    return -1;
}

// Copies the portrait handles as they are now, so the persons need their portraits before this
// call. A block whose author is not in the list keeps the handle it had.
void Comics::ResolveAuthors(const std::vector<PERSON>& persons) {
    for (auto& slide : slides) {
        for (Slide::TEXT_BLOCK& block : slide->textBlocks) {
            const auto person =
                std::find_if(persons.begin(), persons.end(), [&](const PERSON& p) { return p.id == block.authorId; });
            if (person != persons.end())
                block.authorHandle = person->portrait;
        }
    }
}

// Null stands for "no slide is running": the index is -1 before the start, after the end and in a
// comics without slides.
Comics::SLIDE* Comics::CurrentSlide() const {
    if (m_currentSlide < 0 || m_currentSlide >= static_cast<int>(slides.size()))
        return nullptr;
    return slides[static_cast<std::size_t>(m_currentSlide)].get();
}

EAniObject* Comics::Object(int handle) const {
    return m_player ? m_player->GetAniObject(handle) : nullptr;
}

void Comics::PublishCode(int code) {
    event_system::CEvent event(code);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

// ---- Starting and ending ----

void Comics::Start() {
    if (m_state == kStatePlaying)
        Finish(true);
    m_state = kStatePlaying;
    // -1 means that the slide's clock has not started. The first update puts its own time here.
    m_slideStart = -1;
    m_skipping = false;
    // A comics played again starts over instead of finding its slides ended.
    for (auto& slide : slides) {
        // This must come before StartTextBlock below, as it clears the block and line positions
        // which that call sets.
        slide->ResetPlayback();
        for (auto& action : slide->actions) {
            if (action->reactor)
                action->reactor->Reset();
        }
    }
    // Without slides there is nothing to run: the first update finishes it.
    m_currentSlide = -1;
    if (slides.empty())
        return;
    m_currentSlide = 0;
    // With no speaker set, SetSpeaker sees a change if the first block has a portrait, and the
    // flag it raises makes OnNext fade that portrait in.
    m_speaker = -1;
    // The block has to be chosen before the speaker is asked for, because GetSpeakerHandle reads
    // the current block.
    slides[0]->StartTextBlock(true);
    SetSpeaker(slides[0]->GetSpeakerHandle());
}

// The end comes in two steps. With fade set, the black object starts to cover the screen and the
// state becomes kStateFadingOut; once that fade is over, or if there is no black object, Update
// calls this again without fade. Only that second step makes the comics idle and publishes
// kEventFinished.
void Comics::Finish(bool fade) {
    if (fade) {
        m_state = kStateFadingOut;
        if (EAniObject* black = Object(m_player ? m_player->GetBlack() : -1)) {
            black->SetScale(1024.0f, 612.0f);
            // The fade needs a transparent start, or a black object left opaque would cover the
            // picture at once.
            black->SetAlpha(0);
            black->FadeTo(255, kFadeOutMs);
        }
        PublishCode(kEventFadingOut);
        return;
    }
    m_state = kStateIdle;
    m_slideStart = -1;
    m_currentSlide = -1;
    PublishCode(kEventFinished);
}

// Makes the new portrait transparent and raises m_speakerChanged, so that a caller can fade it in.
// The same handle again lowers the flag and leaves the portrait's alpha alone. The old portrait is
// not touched here; OnNext fades it out when its page is dismissed.
void Comics::SetSpeaker(int handle) {
    m_speakerChanged = false;
    if (handle == m_speaker)
        return;
    m_speaker = handle;
    if (EAniObject* portrait = Object(m_speaker))
        portrait->SetAlpha(0);
    m_speakerChanged = true;
}

void Comics::SetActionsAlpha(std::uint8_t alpha) {
    for (auto& slide : slides) {
        for (auto& action : slide->actions) {
            if (EAniObject* object = Object(action->handle))
                object->SetAlpha(alpha);
        }
    }
}

// ---- Per frame ----

void Comics::Update(std::uint32_t now) {
    // The player is checked here once, and the code below uses it without further tests.
    if ((m_state != kStatePlaying && m_state != kStateFadingOut) || !m_player)
        return;
    m_player->UpdateObject(now, m_speaker);
    if (m_state == kStateFadingOut) {
        const EAniObject* black = Object(m_player->GetBlack());
        if (!black || !black->IsFading()) {
            // The actions' objects are hidden before the black one, so the last picture does not
            // show again when the cover goes.
            SetActionsAlpha(0);
            if (EAniObject* blackObject = Object(m_player->GetBlack()))
                blackObject->SetAlpha(0);
            Finish(false);
            return;
        }
    }
    SLIDE* slide = CurrentSlide();
    if (!slide) {
        if (m_state == kStatePlaying)
            Finish(false);
        return;
    }
    if (m_slideStart == -1)
        m_slideStart = static_cast<int>(now);
    // Time since the slide's clock started: a start at 10000 and an update at 10500 give 500, so a
    // slide with time 500 leaves kWaiting on that update.
    const int elapsed = static_cast<int>(now) - m_slideStart;

    switch (slide->state) {
    case Slide::kWaiting:
        if (elapsed >= slide->time)
            slide->state = Slide::kRunning;
        break;
    case Slide::kRunning: {
        bool allDone = true;
        // The loop does not stop at an unfinished reactor, so the slide's actions advance together
        // in the same frame. A slide with no actions, or with none that has a reactor, is done at
        // once.
        for (auto& action : slide->actions) {
            if (action->reactor && !action->reactor->Execute(m_player, action->handle, elapsed))
                allDone = false;
        }
        // OnNext goes on to the slide's first text page, or ends the slide if it has no lines.
        if (allDone)
            OnNext();
        break;
    }
    case Slide::kEnded:
        // The next slide's waiting time counts from the end of this one.
        m_slideStart = static_cast<int>(now);
        if (m_currentSlide + 1 < static_cast<int>(slides.size())) {
            int n = 1;
            // The jump finishes the reactors of the current slide and of those passed over, so
            // their actions reach their end. The slide landed on is left to play normally.
            if (FindSkipCount(n))
                FinishSlides(m_currentSlide, n);
            m_currentSlide += n;
            SLIDE& next = *slides[static_cast<std::size_t>(m_currentSlide)];
            // A slide with text or a key frame is where skipping stops. One with a key frame but
            // no text has no current block, so its speaker becomes -1.
            if (!next.textBlocks.empty() || !next.keyFrame.empty()) {
                m_skipping = false;
                next.StartTextBlock(true);
                SetSpeaker(next.GetSpeakerHandle());
            }
        } else {
            // The slide stays in this state until the next update, where OnNext starts the fade,
            // so kEventLastSlide comes before kEventFadingOut.
            slide->state = Slide::kLastEnded;
            PublishCode(kEventLastSlide);
        }
        break;
    case Slide::kLastEnded:
        OnNext();
        break;
    case Slide::kPageFadingIn:
        // Without a font there is no fade to wait for, and the page counts as shown right away.
        if (!font || !font->IsFading()) {
            slide->state = Slide::kPageShown;
            // Only the first page of a block is announced; later pages have a first line above
            // zero.
            if (slide->firstLine == 0)
                PublishCode(kEventPageShown);
        }
        break;
    case Slide::kPageFadingOut: {
        if (font && font->IsFading())
            break;
        // Lines for the next page. If a page held 3 lines, a block of 7 at firstLine 3 would have
        // 7 - 3 - 3 = 1 left; on that last page the result is 7 - 1 - 6 = 0, and the next block is
        // tried.
        const int more = std::min(LineCount(*slide) - slide->linesOnPage - slide->firstLine, Slide::kLinesPerPage);
        PublishCode(kEventPageDone);
        bool newBlock = false;
        if (more <= 0) {
            newBlock = slide->StartTextBlock(false);
            if (!newBlock) {
                slide->state = Slide::kEnded;
                break;
            }
        }
        slide->state = Slide::kPageFadingIn;
        // StartTextBlock has already set both positions for a new block. Within the same block,
        // firstLine must move on by the old page's size before that size is replaced.
        if (!newBlock) {
            slide->firstLine += slide->linesOnPage;
            slide->linesOnPage = more;
        }
        const int speaker = slide->GetSpeakerHandle();
        // A portrait caught half faded in starts again from nothing.
        if (speaker == m_speaker && speaker != -1) {
            // Forgetting the speaker makes the comparison below see a change, so SetSpeaker clears
            // the portrait and the fade runs again.
            if (const EAniObject* portrait = Object(speaker); portrait && portrait->GetAlpha() < 255)
                m_speaker = -1;
        }
        if (m_speaker != speaker) {
            SetSpeaker(speaker);
            if (EAniObject* portrait = Object(speaker))
                portrait->FadeTo(255, kPageFadeMs);
        }
        if (font)
            font->FadeTo(255, kPageFadeMs);
        break;
    }
    default:
        break;
    }

    // Objects of other slides are updated too, not only those of the current one, so a picture set
    // moving earlier keeps moving under later slides.
    for (auto& each : slides) {
        for (auto& action : each->actions) {
            // Alias children share their master's object, which is updated once.
            if (action->aliasChild.empty())
                m_player->UpdateObject(now, action->handle);
        }
    }
}

// Moves the current slide one step on. Update calls it itself in kRunning and kLastEnded but not
// in kPageShown, so a page stays up until another caller asks for the next. While slides wait or
// pages fade the call does nothing.
void Comics::OnNext() {
    SLIDE* slide = CurrentSlide();
    if (m_state != kStatePlaying || !slide)
        return;
    switch (slide->state) {
    case Slide::kLastEnded:
        Finish(true);
        break;
    case Slide::kPageShown:
        slide->state = Slide::kPageFadingOut;
        if (font)
            font->FadeTo(0, kPageFadeMs);
        // The portrait fades out with the page only if the next page has another speaker or none;
        // otherwise it stays while the text changes.
        if (m_speaker != slide->GetNextSpeakerHandle()) {
            if (EAniObject* portrait = Object(m_speaker))
                portrait->FadeTo(0, kPageFadeMs);
        }
        break;
    case Slide::kRunning:
        // The lines were put here by StartTextBlock when the slide became current, so an empty
        // list means nothing to read.
        if (!slide->pageLines.empty()) {
            slide->state = Slide::kPageFadingIn;
            slide->firstLine = 0;
            slide->linesOnPage = std::min(LineCount(*slide), Slide::kLinesPerPage);
            if (font) {
                font->FadeTo(255, kPageFadeMs);
                const EAniObject* portrait = Object(m_speaker);
                // The same speaker may come over from the slide before with a half-faded portrait.
                // Raising the flag makes it fade up to full.
                if (!m_speakerChanged && m_speaker != -1 && portrait && portrait->GetAlpha() < 255)
                    m_speakerChanged = true;
                if (m_speakerChanged) {
                    if (EAniObject* shown = Object(m_speaker))
                        shown->FadeTo(255, kPageFadeMs);
                }
            }
        } else {
            slide->state = Slide::kEnded;
            // A last slide without text goes straight to kLastEnded and publishes the event here,
            // because it does not pass through kEnded in Update.
            if (m_currentSlide == static_cast<int>(slides.size()) - 1) {
                slide->state = Slide::kLastEnded;
                PublishCode(kEventLastSlide);
            }
        }
        break;
    default:
        break;
    }
}

// The last slide allows a turn whatever its page. On the others a text block must have started and
// the page must end within it: firstLine 6 with one line on the page fits a block of 7.
bool Comics::CanTurnPage() const {
    const SLIDE* slide = CurrentSlide();
    if (!slide)
        return false;
    if (m_currentSlide == static_cast<int>(slides.size()) - 1)
        return true;
    return slide->firstLine != -1 && slide->firstLine + slide->linesOnPage <= LineCount(*slide);
}

// Ending the current slide makes the next update handle the skip, and the jump and the finishing
// of reactors happen there.
void Comics::RequestSkip() {
    m_skipping = true;
    if (SLIDE* slide = CurrentSlide())
        slide->state = Slide::kEnded;
}

// Tells whether a skip is on and sets n to the number of slides to advance. From slide 2 with the
// next text or key frame at slide 5, n is 3. If no such slide follows, n stays 1 and the skip
// remains on.
bool Comics::FindSkipCount(int& n) {
    if (!m_skipping)
        return false;
    m_skipping = false;
    n = 1;
    int found = -1;
    for (int i = m_currentSlide + 1; i < static_cast<int>(slides.size()); ++i) {
        const SLIDE& slide = *slides[static_cast<std::size_t>(i)];
        if (!slide.keyFrame.empty() || !slide.textBlocks.empty()) {
            found = i;
            break;
        }
    }
    m_skipping = true;
    // The stop is the very next slide, so a plain step reaches it and the skip is over.
    if (found == m_currentSlide + 1) {
        m_skipping = false;
    } else if (found != -1) {
        n = found - m_currentSlide;
    }
    return true;
}

void Comics::FinishSlides(int first, int n) {
    // first + n is the slide to land on and must exist: with 6 slides, first 2 and n 3 pass, as
    // slide 5 is the last.
    if (first < 0 || n <= 0 || first + n >= static_cast<int>(slides.size()))
        return;
    for (int i = first; i < first + n; ++i) {
        for (auto& action : slides[static_cast<std::size_t>(i)]->actions) {
            if (action->reactor && m_player)
                action->reactor->Finish(m_player, action->handle);
        }
    }
}

// ---- Drawing ----

void Comics::Render(const SpriteHolder& holder) {
    if (!m_player)
        return;
    for (auto& slide : slides) {
        for (auto& action : slide->actions) {
            // An alias child has its master's handle, and drawing it too would draw the shared
            // object twice.
            if (action->aliasChild.empty())
                m_player->DrawObject(holder, action->handle);
        }
    }
}

// Places the lines of the current page and draws nothing. The result is empty unless a page is
// shown or fading, and DrawText relies on that: a page with lines means that the font and the
// current slide exist.
std::vector<ComicsPageLine> Comics::LayoutText() {
    std::vector<ComicsPageLine> page;
    const SLIDE* slide = CurrentSlide();
    if (!slide || !font || slide->firstLine < 0)
        return page;
    if (slide->state != Slide::kPageFadingIn && slide->state != Slide::kPageShown &&
        slide->state != Slide::kPageFadingOut)
        return page;
    // Centres a short page vertically by half the height of its missing lines. One line on a page
    // made for three moves down by one line step.
    const int offset = (slide->linesPerPage - slide->linesOnPage) * kLineStep / 2;
    const int count = LineCount(*slide);
    for (int i = 0; i < slide->linesOnPage && slide->firstLine + i < count; ++i) {
        const int index = slide->firstLine + i;
        ComicsPageLine line;
        line.text = slide->pageLines[static_cast<std::size_t>(index)];
        float x = kFirstLine.x - (m_speaker == -1 ? kNoSpeakerShift : 0.0f);
        const float y = kFirstLine.y + static_cast<float>(i * kLineStep + offset);
        const float w = font->MeasureText(line.text);
        const bool centred = index < static_cast<int>(slide->alignment.size()) &&
                             slide->alignment[static_cast<std::size_t>(index)] == Slide::TEXT_BLOCK::kCentred;
        // Centres on the block's own width: with a width of 600 and a line of 200 the shift is 300
        // - 100 = 200.
        if (centred) {
            x += static_cast<float>(slide->width / 2) - w / 2.0f;
        } else {
            if (m_speaker == -1)
                x += (static_cast<float>(kTextWidth) - w) / 2.0f + 45.0f;
            // The last line of the whole block, not of the page, stays unstretched, since it may
            // be just a word or two.
            line.justified = index != count - 1;
        }
        line.position = {x, y};
        page.push_back(std::move(line));
    }
    return page;
}

void Comics::DrawText(const SpriteHolder& holder) {
    const std::vector<ComicsPageLine> page = LayoutText();
    if (page.empty())
        return;
    // The portrait belongs to the page, so it is drawn only when there are lines to show.
    m_player->DrawObject(holder, m_speaker);
    // The width comes from the current block and must be set before its justified lines are drawn.
    font->SetJustifyWidth(static_cast<float>(CurrentSlide()->width));
    for (const ComicsPageLine& line : page)
        font->DrawText(holder, line.text, line.position, line.justified ? EFont::kJustify : 0);
}

// ---- Slides ----

void Slide::ResetPlayback() {
    pageLines.clear();
    alignment.clear();
    width = kTextWidth;
    state = kWaiting;
    block = -1;
    firstLine = -1;
    linesOnPage = 0;
}

// Makes the first or the following block current and copies its lines, alignment and width for
// paging. If there is no such block it returns false and changes nothing. The reader fills
// paragraphs, not lines, so the lines must be made before this runs; without them OnNext treats
// the slide as having no text.
bool Slide::StartTextBlock(bool first) {
    if (textBlocks.empty())
        return false;
    if (first) {
        block = 0;
    } else {
        if (block >= static_cast<int>(textBlocks.size()) - 1)
            return false;
        ++block;
    }
    const TEXT_BLOCK& current = textBlocks[static_cast<std::size_t>(block)];
    pageLines = current.lines;
    alignment = current.alignment;
    width = current.width;
    firstLine = 0;
    linesOnPage = std::min(static_cast<int>(pageLines.size()), kLinesPerPage);
    return true;
}

int Slide::GetSpeakerHandle() const {
    if (block < 0 || block >= static_cast<int>(textBlocks.size()))
        return -1;
    return textBlocks[static_cast<std::size_t>(block)].authorHandle;
}

int Slide::GetNextSpeakerHandle() const {
    if (block < 0 || block >= static_cast<int>(textBlocks.size()))
        return -1;
    const bool pageEndsBlock = firstLine + linesOnPage == static_cast<int>(pageLines.size());
    if (!pageEndsBlock)
        return textBlocks[static_cast<std::size_t>(block)].authorHandle;
    if (block + 1 >= static_cast<int>(textBlocks.size()))
        return -1;
    return textBlocks[static_cast<std::size_t>(block) + 1].authorHandle;
}

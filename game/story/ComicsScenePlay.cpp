// Starting and stopping comics, the per-frame update with the next-button hint and its sparkle,
// and the classic player's cross-fades and text pages.
#include "game/story/ComicsScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

namespace {

// The check in UpdateNextHint is strict: at exactly 500 ms t is 5 and the comics still run, at 510
// ms t is 5.1 and they stop.
constexpr int kHintStopSteps = 5; // hint steps of 100 ms before the last slide set stops
constexpr float kHintStepMs = 100.0f;
constexpr int kFromBlackMs = 1000;

// Keeps an animation looping without restarting it on every frame.
void KeepPlaying(EAniObject* object, int animation) {
    // A null object is accepted, so callers pass lookup results straight in. An animation that has
    // ended or been replaced is started again with a repeat count of -1.
    if (object && (object->GetCurrentAnimation() != animation || !object->IsPlaying()))
        object->PlayAnimation(animation, -1);
}

// The clamp comes before the narrowing, so a fraction a little outside 0 to 1 cannot wrap round to
// the opposite alpha. The product is truncated: 0.5 gives 127.5 and then 127.
std::uint8_t AlphaOf(float fraction) {
    return static_cast<std::uint8_t>(std::clamp(engine::TruncToInt(fraction * 255.0f), 0, 255));
}

float Radians(int degrees) {
    return static_cast<float>(degrees) / 360.0f * 2.0f * engine::kPi;
}

} // namespace

// ---- Lookups ----

const ComicsStrip* ComicsScene::CurrentStrip() const {
    // An index of -1 means no comics. It fails the range test like any other bad index, so callers
    // need only test for null.
    if (m_currentComics < 0 || m_currentComics >= static_cast<int>(m_comics.size()))
        return nullptr;
    return &m_comics[static_cast<std::size_t>(m_currentComics)];
}

ComicsStrip* ComicsScene::CurrentStrip() {
    // Casting the const away is allowed here because this overload runs only on a non-const scene,
    // whose strips are not const either.
    return const_cast<ComicsStrip*>(static_cast<const ComicsScene*>(this)->CurrentStrip());
}

const ComicsSlideSet* ComicsScene::CurrentSet() const {
    const ComicsStrip* strip = CurrentStrip();
    if (!strip || m_currentSlideSet < 0 || m_currentSlideSet >= static_cast<int>(strip->slideSets.size()))
        return nullptr;
    return &strip->slideSets[static_cast<std::size_t>(m_currentSlideSet)];
}

// Looks up the slide set whose text is on show, which may differ from CurrentSet: OnNextClicked
// moves m_currentSlideSet ahead without touching m_display, and the end of the cross-fade brings
// them together again when the new set has text.
const ComicsSlideSet* ComicsScene::DisplaySet() const {
    if (m_display.comics < 0 || m_display.comics >= static_cast<int>(m_comics.size()))
        return nullptr;
    const ComicsStrip& strip = m_comics[static_cast<std::size_t>(m_display.comics)];
    if (m_display.slideSet < 0 || m_display.slideSet >= static_cast<int>(strip.slideSets.size()))
        return nullptr;
    return &strip.slideSets[static_cast<std::size_t>(m_display.slideSet)];
}

// The old slide set has to be saved before it is overwritten. Text and line go back to the start,
// so every call shows the first page of the set; a caller that wants another progress value must
// set it afterwards, as RunClassic does.
void ComicsScene::SetDisplay(int comics, int slideSet) {
    m_display.previousSlideSet = m_display.slideSet;
    m_display.comics = comics;
    m_display.slideSet = slideSet;
    m_display.textOne = 0;
    m_display.firstLine = 0;
    m_display.progress = 0.0f;
}

// The cast gives null both for a handle without an object and for an object that is not a button,
// which is why callers test the result before asking for clicks.
EButton* ComicsScene::Button(int handle) const {
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

void ComicsScene::PlayClick() {
    m_cues.Play(kClickCue);
}

bool ComicsScene::IsComicsPlaying() const {
    return m_actionFormat ? m_comics2.IsPlaying() : m_currentComics != -1;
}

// ---- Starting and stopping ----

void ComicsScene::ListenToPlayer() {
    for (const int code : {CComicsScene2::COMICS::kEventPageDone, CComicsScene2::COMICS::kEventPageShown,
                           CComicsScene2::COMICS::kEventFinished, CComicsScene2::COMICS::kEventLastSlide,
                           CComicsScene2::COMICS::kEventFadingOut})
        m_comics2.Subscribe(code, this);
}

// Running comics are stopped first, so in the classic format the owner gets OnComicsEnd for the
// old comics before OnComicsStart for the new ones. An empty id changes nothing, and comics that
// run go on.
void ComicsScene::PlayComics(const std::u16string& id, bool) {
    if (id.empty())
        return;
    if (IsComicsPlaying())
        StopComics();
    // With no speaker remembered, the first page that has a known speaker counts as a change in
    // RunTextPhase and fades the portraits in.
    m_currentSpeaker = -1;
    m_nextSpeaker = -1;
    OnComicsStart(id);
    // The action format hands over to its own player here; the phase, sprite and slide set
    // handling below belongs to the classic player alone. Listening begins before the start, so
    // events raised while starting are heard.
    if (m_actionFormat) {
        ListenToPlayer();
        m_comics2.StartComics(id);
        return;
    }
    // -1 marks a timer that has not begun. The first frame that needs it stores its own time, so
    // time spent between this call and the first update is not counted.
    m_phaseStart = -1;
    m_hintStart = -1;
    // Sprites of every strip are hidden, not just those of the chosen one, because a stopped
    // comics leaves its sprites at their last alpha.
    for (ComicsStrip& strip : m_comics) {
        for (ComicsSprite& sprite : strip.sprites) {
            if (EAniObject* object = Object(sprite.handle))
                object->SetAlpha(0);
        }
    }
    int found = -1;
    for (std::size_t i = 0; i < m_comics.size() && found == -1; ++i) {
        if (m_comics[i].id == id)
            found = static_cast<int>(i);
    }
    if (found == -1) {
        // The owner entered its comics mode for this id: let it leave again.
        engine::LogWarning("comics \"%s\" not found", Utf8FromWide(id).c_str());
        OnComicsEnd();
        return;
    }
    m_currentComics = found;
    if (m_comics[static_cast<std::size_t>(found)].slideSets.empty())
        return;
    m_currentSlideSet = 0;
    SetDisplay(found, 0);
    m_state = kCrossFade;
    m_textPhase = 0;
}

// Works in the action format only: returns -1 for the classic player or an empty list, and 0 once
// the list was handed over. The owner hears OnComicsStart just for the first id.
int ComicsScene::PlayComicsList(const std::vector<std::u16string>& ids, bool fadeFromBlack) {
    if (!m_actionFormat || ids.empty())
        return -1;
    if (fadeFromBlack)
        FadeInFromBlack();
    ListenToPlayer();
    OnComicsStart(ids.front());
    m_comics2.PlayList(ids);
    return 0;
}

void ComicsScene::FadeInFromBlack() {
    if (EAniObject* band = Object(m_blackBand)) {
        band->SetAlpha(255);
        band->FadeTo(0, kFromBlackMs);
    }
}

// The result tells whether there was something to stop, but only in the classic format; the action
// format returns true in any case and does not call OnComicsEnd from here.
bool ComicsScene::StopComics() {
    if (m_actionFormat) {
        m_comics2.Stop(false);
        return true;
    }
    if (m_currentComics == -1)
        return false;
    // The indices are cleared before OnComicsEnd, so the owner already sees no comics playing
    // inside that call, and comics it starts from there are not wiped out afterwards.
    m_currentComics = -1;
    m_currentSlideSet = -1;
    m_display.previousSlideSet = -1;
    m_display.slideSet = -1;
    OnComicsEnd();
    return true;
}

// ---- Per frame ----

void ComicsScene::UpdateComics(std::uint32_t now) {
    if (EGame* game = GetGame())
        game->Command(kCmdSetCursorKind, 0);
    UpdateObjects(now);
    for (const int handle : {m_blackBand, m_skipButton, m_nextButton, m_greyNext, m_textBack})
        UpdateObject(now, handle);
    m_textFont.Update(now);
    for (const ComicsPerson& person : m_persons)
        UpdateObject(now, person.portrait);
    UpdateObject(now, m_hintParticles);

    MoveSparkle();
    if (ParticleSystem2d* sparkle = GetParticleSystem(m_hintParticles);
        sparkle && sparkle->IsRunning() && m_state != kText && m_state != kWaiting)
        sparkle->StopEmitting(false);

    OnComicsUpdate(now);
    UpdateNextHint(now);

    if (EButton* skip = Button(m_skipButton); skip && skip->WasClicked()) {
        PlayClick();
        if (m_actionFormat)
            m_comics2.Stop(true);
        else
            StopComics();
    }

    // The action player does its own timing, so the frame ends here for it and RunClassic is never
    // reached. Its update comes before the click is passed on.
    if (m_actionFormat) {
        m_comics2.Update(now);
        if (EButton* next = Button(m_nextButton); next && next->WasClicked()) {
            PlayClick();
            m_state = kShowing;
            m_comics2.Next();
        }
        return;
    }

    // No set is left when no comics run, or when the hint or the skip button has just stopped them
    // above. RunClassic dereferences strip and set without a test and relies on this check.
    if (!CurrentSet())
        return;
    RunClassic(now);
    // Tested again because a click in the waiting state makes RunClassic stop the comics; the same
    // click must not go on to OnNextClicked.
    if (!CurrentSet())
        return;
    if (EButton* next = Button(m_nextButton); next && next->WasClicked()) {
        PlayClick();
        OnNextClicked();
    }
}

// Puts the emitter on a random point of a capsule outline around kHintA and kHintB, a new one each
// frame, so the particles trace the button's edge. Values up to 1000 pick one of the two straight
// sides, those up to 1500 the end at B, the rest the end at A.
void ComicsScene::MoveSparkle() {
    EAniObject* sparkle = Object(m_hintParticles);
    PointF at;
    const int v = RandomInt() % 2000;
    if (v <= 1000) {
        const float u = RandomUnit();
        at.x = kHintA.x + u * (kHintB.x - kHintA.x);
        at.y = v <= 500 ? kHintA.y + 12.0f : kHintA.y - 12.0f;
    } else if (v <= 1500) {
        // The three angles are -90, -30 and 30 degrees. For -30 the point lies about 8.7 to the
        // right of B and 6 less in y.
        const float a = Radians((RandomInt() % 3) * 60 - 90);
        at.x = kHintB.x + 10.0f * std::cos(a);
        at.y = kHintB.y + 12.0f * std::sin(a);
    } else {
        const float a = Radians((RandomInt() % 3) * 60 + 90);
        at.x = kHintA.x + 10.0f * std::cos(a);
        at.y = kHintA.y + 12.0f * std::sin(a);
    }
    if (sparkle)
        sparkle->SetPositionVector(at);
}

void ComicsScene::UpdateNextHint(std::uint32_t now) {
    if (m_state != kText && m_state != kWaiting && !m_actionFormat)
        return;
    if (ParticleSystem2d* sparkle = GetParticleSystem(m_hintParticles); sparkle && !sparkle->IsRunning())
        sparkle->Start(-1);
    EAniObject* grey = Object(m_greyNext);
    KeepPlaying(grey, 1);
    // The first frame only stores the start time; the pulse begins with the next one. Setting
    // m_hintStart to -1 elsewhere restarts the pulse.
    if (m_hintStart == -1) {
        m_hintStart = static_cast<int>(now);
        return;
    }
    const float t = static_cast<float>(static_cast<int>(now) - m_hintStart) / kHintStepMs;
    // The step count is used directly as radians, so one pulse lasts 2 pi steps, about 628 ms. The
    // shift by a quarter turn makes it start at alpha 0 and reach full strength after about 314
    // ms.
    if (grey)
        grey->SetAlpha(AlphaOf(std::sin(t - engine::kPi / 2.0f) / 2.0f + 0.5f));
    const ComicsStrip* strip = CurrentStrip();
    // On the last slide set the classic comics end by themselves once the hint has run long
    // enough, without a click.
    if (t > static_cast<float>(kHintStopSteps) && !m_actionFormat && strip &&
        m_currentSlideSet == static_cast<int>(strip->slideSets.size()) - 1)
        StopComics();
}

// ---- The classic player ----

void ComicsScene::RunClassic(std::uint32_t now) {
    const ComicsStrip& strip = *CurrentStrip();
    const ComicsSlideSet& set = *CurrentSet();
    switch (m_state) {
    case kCrossFade: {
        if (m_phaseStart == -1) {
            m_phaseStart = static_cast<int>(now);
            // Each slide set's hint counts from its own start.
            m_hintStart = -1;
        }
        const int duration = m_fastCrossFade ? kFastCrossFadeMs : set.morphTime;
        // A time of 0 or less from content ends the cross-fade at once.
        float k = duration > 0 ? static_cast<float>(static_cast<int>(now) - m_phaseStart) / static_cast<float>(duration)
                               : 2.0f;
        // Show mode 0 skips the fade. Holding k at 1 leaves the sprites at exactly 255 or 0
        // however late the frame came. The phase timer is cleared so that the next state starts
        // its own.
        if (k > 1.0f || set.showMode == 0) {
            k = 1.0f;
            m_fastCrossFade = false;
            m_phaseStart = -1;
            // Waiting wins over text: a set that has both goes to the waiting state and does not
            // enter the text phase.
            if (set.waitsForNext) {
                m_state = kWaiting;
                m_hintStart = -1;
            } else if (set.text.HasText()) {
                m_state = kText;
                // Needed after a fast-forward, which changed m_currentSlideSet alone; from here
                // the text shown and the current set agree.
                SetDisplay(m_currentComics, m_currentSlideSet);
                m_textPhase = 0;
            } else {
                m_state = kShowing;
            }
        }
        // Stored after the SetDisplay call above, which resets the progress to 0.
        m_display.progress = k;
        for (const ComicsSlide& slide : set.slides) {
            EAniObject* sprite = Object(strip.sprites[static_cast<std::size_t>(slide.sprite)].handle);
            KeepPlaying(sprite, slide.animation);
            // A slide with a direction other than 0 fades in, the others fade out. With a morph
            // time of 400 ms, 100 ms into the fade k is 0.25 and the alphas are 63 and 191.
            if (sprite)
                sprite->SetAlpha(AlphaOf(slide.direction != 0 ? k : 1.0f - k));
        }
        break;
    }
    case kShowing:
        if (m_phaseStart == -1)
            m_phaseStart = static_cast<int>(now);
        // A time of 0 or less moves on in the first frame, and testing it first keeps the division
        // below from a zero divisor.
        if (set.showTime <= 0 ||
            static_cast<float>(static_cast<int>(now) - m_phaseStart) / static_cast<float>(set.showTime) > 1.0f)
            AdvanceText();
        break;
    case kText:
        RunTextPhase(now);
        break;
    case kWaiting:
        if (EButton* next = Button(m_nextButton); next && next->WasClicked())
            StopComics();
        break;
    default:
        break;
    }
}

// Phase 0 starts the fade-in and goes to 1, which does nothing and holds the page. OnNextClicked
// sets phase 2, which fades the page out, turns it and returns to 0.
void ComicsScene::RunTextPhase(std::uint32_t now) {
    switch (m_textPhase) {
    case 0: {
        if (m_textFontLoaded)
            m_textFont.FadeTo(255, kPageFadeMs);
        const int speaker = GetCurrentSpeaker();
        // The portraits fade in only when the speaker changes, so they stay steady over several
        // pages of one person.
        if (speaker != m_currentSpeaker) {
            m_currentSpeaker = speaker;
            FadePortraits(255);
        }
        m_textPhase = 1;
        break;
    }
    case 2:
        if (m_fadeOutStart == -1) {
            m_fadeOutStart = static_cast<int>(now);
            if (m_textFontLoaded)
                m_textFont.FadeTo(0, kPageFadeMs);
            // Asked before AdvanceText runs, since the answer is worked out from the page that is
            // still on show. The portraits fade out with the text only if someone else, or nobody,
            // speaks next.
            m_nextSpeaker = GetNextSpeaker();
            if (m_nextSpeaker != m_currentSpeaker)
                FadePortraits(0);
        }
        if (static_cast<int>(now) - m_fadeOutStart > kPageFadeMs) {
            // With nobody next the portraits have faded out. Forgetting the speaker lets the same
            // person fade in again later; otherwise phase 0 would see no change and leave the
            // portrait hidden.
            if (m_nextSpeaker == -1)
                m_currentSpeaker = -1;
            AdvanceText();
            m_textPhase = 0;
            m_fadeOutStart = -1;
        }
        break;
    default:
        break;
    }
}

void ComicsScene::FadePortraits(std::uint8_t alpha) {
    for (const ComicsPerson& person : m_persons) {
        if (EAniObject* portrait = Object(person.portrait))
            portrait->FadeTo(alpha, kPageFadeMs);
    }
}

// Turns to the next page of the plain lines, then through the pages of each text one, and finally
// to the next slide set. If a page held 3 lines, 7 lines would start pages at 0, 3 and 6; 6 + 3 is
// not below 7, so the text is done.
void ComicsScene::AdvanceText() {
    const ComicsSlideSet* shown = DisplaySet();
    const int lines = shown ? static_cast<int>(shown->text.lines.size()) : 0;
    const int ones = shown ? static_cast<int>(shown->text.textOnes.size()) : 0;
    int& first = m_display.firstLine;
    int& one = m_display.textOne;
    if (first != -1 && first + kLinesPerPage < lines) {
        first += kLinesPerPage;
        m_state = kText;
        m_phaseStart = -1;
        return;
    }
    // A non-zero count of ones implies that shown is not null, so it can be dereferenced inside
    // this block.
    if (one >= 0 && one < ones) {
        const int oneLines = static_cast<int>(shown->text.textOnes[static_cast<std::size_t>(one)].lines.size());
        if (first + kLinesPerPage < oneLines) {
            first += kLinesPerPage;
            m_state = kText;
            m_phaseStart = -1;
            return;
        }
        ++one;
        first = 0;
        if (one < ones) {
            m_state = kText;
            m_phaseStart = -1;
            return;
        }
        one = 0;
    }
    NextSlideSet();
}

void ComicsScene::NextSlideSet() {
    const ComicsStrip* strip = CurrentStrip();
    if (!strip)
        return;
    ++m_currentSlideSet;
    // Past the end the index goes back to the last set, which stays in view while the hint runs:
    // with 4 sets, 3 becomes 4 and then 3 again. SetDisplay below must see the corrected index.
    if (m_currentSlideSet >= static_cast<int>(strip->slideSets.size())) {
        m_state = kWaiting;
        m_hintStart = -1;
        m_currentSlideSet = static_cast<int>(strip->slideSets.size()) - 1;
    } else {
        m_state = kCrossFade;
        m_phaseStart = -1;
    }
    SetDisplay(m_currentComics, m_currentSlideSet);
}

void ComicsScene::OnNextClicked() {
    const ComicsStrip* strip = CurrentStrip();
    if (!strip || !CurrentSet())
        return;
    const ComicsSlideSet* shown = DisplaySet();
    const int lines = shown ? static_cast<int>(shown->text.lines.size()) : 0;
    const int ones = shown ? static_cast<int>(shown->text.textOnes.size()) : 0;
    int& first = m_display.firstLine;
    int& one = m_display.textOne;
    // While a page fades out a click turns it at once; otherwise it starts the fade-out.
    const bool fading = m_textPhase == 2;
    // Clearing the start time lets RunTextPhase begin the fade-out with its next update.
    const auto fadeOut = [this] {
        m_textPhase = 2;
        m_fadeOutStart = -1;
    };
    const auto turnPage = [&] {
        if (!fading)
            return fadeOut();
        first += kLinesPerPage;
        m_state = kText;
        m_phaseStart = -1;
    };

    if (first != -1 && first + kLinesPerPage < lines)
        return turnPage();
    if (one >= 0 && one < ones) {
        const int oneLines = static_cast<int>(shown->text.textOnes[static_cast<std::size_t>(one)].lines.size());
        if (first + kLinesPerPage < oneLines)
            return turnPage();
        if (!fading)
            return fadeOut();
        if (one == ones - 1) {
            NextSlideSet();
            return;
        }
        ++one;
        first = 0;
        m_state = kText;
        m_phaseStart = -1;
        return;
    }

    // Fast-forward to the next key frame or text.
    int target = -1;
    // The search starts after the current set. With set 2 current, 3 and 4 plain and 5 with text,
    // the target is 5.
    for (int i = m_currentSlideSet + 1; i < static_cast<int>(strip->slideSets.size()) && target == -1; ++i) {
        const ComicsSlideSet& set = strip->slideSets[static_cast<std::size_t>(i)];
        if (set.keyFrame || set.text.HasText())
            target = i;
    }
    if (target == -1) {
        StopComics();
        return;
    }
    // Every set passed over gets its final alphas, in order, so a sprite used by several of them
    // ends as the latest one leaves it and the picture matches one that was played through.
    for (int i = m_currentSlideSet; i < target; ++i)
        EndSlideSet(i);
    m_fastCrossFade = true;
    // A set with text fades its page out first; the index stays, and RunTextPhase moves on through
    // AdvanceText when the fade is over.
    if (CurrentSet()->text.HasText()) {
        fadeOut();
        return;
    }
    m_currentSlideSet = target;
    m_state = kCrossFade;
    m_phaseStart = -1;
}

// Applies at once what a cross-fade reaches at k = 1: the slide's animation, and alpha 255 or 0 by
// its direction. An index out of range does nothing.
void ComicsScene::EndSlideSet(int index) {
    const ComicsStrip* strip = CurrentStrip();
    if (!strip || index < 0 || index >= static_cast<int>(strip->slideSets.size()))
        return;
    for (const ComicsSlide& slide : strip->slideSets[static_cast<std::size_t>(index)].slides) {
        EAniObject* sprite = Object(strip->sprites[static_cast<std::size_t>(slide.sprite)].handle);
        KeepPlaying(sprite, slide.animation);
        if (sprite)
            sprite->SetAlpha(slide.direction != 0 ? 255 : 0);
    }
}

// ---- Speakers ----

int ComicsScene::GetCurrentSpeaker() const {
    const ComicsSlideSet* set = CurrentSet();
    if (!set)
        return -1;
    // The set's own lines come before its text ones, and their author speaks for all pages. -1
    // means nobody, or an author not found among the persons.
    if (!set->text.lines.empty())
        return set->text.authorIndex;
    const int one = m_display.textOne;
    if (one >= 0 && one < static_cast<int>(set->text.textOnes.size()))
        return set->text.textOnes[static_cast<std::size_t>(one)].authorIndex;
    return -1;
}

int ComicsScene::GetNextSpeaker() const {
    const ComicsSlideSet* set = CurrentSet();
    if (!set)
        return -1;
    const ComicsTextSet& text = set->text;
    const int one = m_display.textOne;
    const int first = m_display.firstLine;
    const int ones = static_cast<int>(text.textOnes.size());
    const bool validOne = one >= 0 && one < ones;
    // Tells whether the text on show has a further page, by the same test AdvanceText uses; in
    // that case the speaker remains the same.
    const bool morePages =
        one != -1 && first != -1 &&
        (first + kLinesPerPage < static_cast<int>(text.lines.size()) ||
         (validOne &&
          first + kLinesPerPage < static_cast<int>(text.textOnes[static_cast<std::size_t>(one)].lines.size())));
    if (morePages) {
        if (ones > 0)
            return validOne ? text.textOnes[static_cast<std::size_t>(one)].authorIndex : -1;
        return text.lines.empty() ? -1 : text.authorIndex;
    }
    // A text index of -1 passes this test too and gives element 0, because the unsigned sum wraps
    // round to it.
    if (one + 1 >= 0 && one + 1 < ones)
        return text.textOnes[static_cast<std::size_t>(one) + 1].authorIndex;
    const ComicsStrip* strip = CurrentStrip();
    // The strip needs no null test, since CurrentSet returned a set from it. Only the set directly
    // after this one is looked at; if it has no text the answer is -1.
    if (m_currentSlideSet + 1 < static_cast<int>(strip->slideSets.size())) {
        const ComicsTextSet& next = strip->slideSets[static_cast<std::size_t>(m_currentSlideSet) + 1].text;
        if (!next.textOnes.empty())
            return next.textOnes.front().authorIndex;
        if (!next.lines.empty())
            return next.authorIndex;
    }
    return -1;
}

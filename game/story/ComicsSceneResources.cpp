// The comics player's objects: the frame around the picture, portraits, sprites, fonts with the
// texts wrapped to them, the action player's set-up, the sparkle and the click cue.
#include "game/story/ComicsScene.h"

#include "engine/scene/ParticleSystem2d.h"

#include <string>

namespace {

constexpr PointF kBlackBandScale{1024.0f, 150.0f};
constexpr PointF kBlackBandPosition{0.0f, 618.0f};
constexpr std::uint32_t kTextColour = 0xFF000000u;
constexpr std::uint32_t kSparkleColour = 0xFF777777u;
constexpr int kSparkleRate = 100;

// The lines of one text as a paragraph, wrapped again to the box. No text stays no lines (the
// wrap would make one empty line of it, and a slide set with a line has text).
void Rewrap(EFont& font, std::vector<std::u16string>& lines) {
    if (lines.empty())
        return;
    std::u16string joined;
    // Lines are joined with a single blank, so "one two" and "three" become "one two three" and
    // can break at new places. No blank is put in front of the first text.
    for (const std::u16string& line : lines) {
        if (!joined.empty())
            joined += u' ';
        joined += line;
    }
    // The text is already copied into joined, so the vector can be emptied before it serves as the
    // output of the wrap.
    lines.clear();
    font.WrapText(static_cast<float>(ComicsScene::kTextWidth), joined, &lines, false);
}

// The first person with the id wins. -1 for an unknown id is the same value the speaker lookups
// return for nobody.
int FindPerson(const std::vector<ComicsPerson>& persons, const std::u16string& id) {
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (persons[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Returns true even when an object or font could not be loaded. Handles are looked up and tested
// for null on use, and the fonts have flags.
bool ComicsScene::LoadComicsResources() {
    m_panelLeft = AddAniObject(kPanelLeftFile);
    m_panelRight = AddAniObject(kPanelRightFile);
    m_panelLine = AddAniObject(kPanelLineFile);
    m_skipButton = AddButton(kSkipButtonFile, nullptr, nullptr);
    m_nextButton = AddButton(kNextButtonFile, nullptr, nullptr);
    m_greyNext = AddAniObject(kGreyNextFile);
    m_textBack = AddAniObject(kTextBackFile);
    m_blackBand = AddAniObject(kBlackBandFile);
    // The band starts transparent, so it covers nothing until FadeInFromBlack raises its alpha.
    if (EAniObject* band = Object(m_blackBand)) {
        band->SetAlpha(0);
        band->SetScaleVector(kBlackBandScale);
        band->SetPositionVector(kBlackBandPosition);
    }

    for (ComicsPerson& person : m_persons) {
        person.portrait = AddAniObject(person.fileName);
        if (EAniObject* portrait = Object(person.portrait))
            portrait->SetAlpha(0);
        // The action player holds its own objects, so each portrait is added a second time there
        // and has its own handle.
        if (m_actionFormat) {
            person.actionPortrait = m_comics2.AddAniObject(person.fileName);
            if (EAniObject* portrait = m_comics2.GetAniObject(person.actionPortrait))
                portrait->SetAlpha(0);
        }
    }

    for (ComicsStrip& strip : m_comics) {
        for (ComicsSprite& sprite : strip.sprites) {
            sprite.handle = AddAniObject(sprite.fileName);
            if (EAniObject* object = Object(sprite.handle)) {
                object->SetAlpha(0);
                object->PlayAnimation(0, 0);
                AddToUpdateList(sprite.handle);
            }
        }
    }

    m_buttonsFontLoaded = m_buttonsFont.Load(kButtonsFontName);
    if (m_buttonsFontLoaded)
        m_buttonsFont.SetColor(kTextColour, true);
    // The flag keeps the later fades and the wrapping away from a font that failed to load.
    m_textFontLoaded = m_textFont.Load(kTextFontName);
    if (m_textFontLoaded) {
        m_textFont.SetColor(kTextColour, true);
        // Starts invisible because the first text page is faded in from here by RunTextPhase.
        m_textFont.SetAlpha(0);
        // Wrapping needs the loaded font. Paging counts the lines as they are after this, so it
        // must be finished before any comics start. The author lookup sits in the same loops and
        // is skipped too when the font is missing.
        for (ComicsStrip& strip : m_comics) {
            for (ComicsSlideSet& set : strip.slideSets) {
                set.text.authorIndex = FindPerson(m_persons, set.text.author);
                Rewrap(m_textFont, set.text.lines);
                for (ComicsTextOne& one : set.text.textOnes) {
                    one.authorIndex = FindPerson(m_persons, one.author);
                    Rewrap(m_textFont, one.lines);
                }
            }
        }
        m_textFont.SetJustifyWidth(static_cast<float>(kTextWidth));
    }

    // Comes after the portraits and the font, because it hands over the handles and the wrapped
    // font made above. The player gets the address of m_textFont, not a second font.
    if (m_actionFormat) {
        for (const ComicsPerson& person : m_persons)
            m_comics2.AddPerson(person.id, person.actionPortrait);
        m_comics2.Init();
        if (m_textFontLoaded)
            m_comics2.SetTextFont(&m_textFont);
    }

    m_hintParticles = AddParticleSystem(kHintParticlesFile);
    if (ParticleSystem2d* sparkle = GetParticleSystem(m_hintParticles)) {
        SetParticleParam(m_hintParticles, kPartBlendMode, ParticleSystem2d::kBlendAdditive, 0);
        sparkle->SetColor(kSparkleColour, true);
        SetParticleParam(m_hintParticles, kPartRate, kSparkleRate, 0);
        sparkle->SetUniformScale(1.0f);
        // Packs three alphas into one number, lowest byte first: 0, 255 and 0, which makes 65280.
        SetParticleParam(m_hintParticles, kPartAlphas, 0 | (255 << 8) | (0 << 16), 0);
        SetParticleParam(m_hintParticles, kPartSpeedRange, 2, 4);
        SetParticleParam(m_hintParticles, kPartDuration, -1, 0);
    }

    // Registered under the same key that PlayClick plays.
    m_cues.AddCue(kClickCue, kClickSound, 0);
    return true;
}

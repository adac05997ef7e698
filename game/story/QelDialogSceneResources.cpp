// The dialogue panel's objects and fonts, and the heroine's portrait pair.
#include "game/story/QelDialogScene.h"

#include "engine/core/Game.h"

namespace {

struct HeroinePair {
    std::u16string_view overlay;
    std::u16string_view body;
    std::u16string_view secondOverlay;
    std::u16string_view secondBody;
};

// The costume event: 0 the first costume (with the second ready for the change), 2 the third,
// anything else the second.
HeroinePair HeroineFiles(int costume) {
    if (costume == 0)
        return {u"interface1/main_pers_kofta.xml", u"interface1/main_pers.xml", u"interface1/main_pers1_vorot.xml",
                u"interface1/main_pers1.xml"};
    if (costume == 2)
        return {u"interface1/main_pers2_kofta.xml", u"interface1/main_pers2.xml", {}, {}};
    return {u"interface1/main_pers1_vorot.xml", u"interface1/main_pers1.xml", {}, {}};
}

int CostumeValue() {
    EGame* game = GetGame();
    return game ? game->GetDialogSystem().GetEventValue(EQelDialogScene::kCostumeEvent) : 1;
}

} // namespace

bool EQelDialogScene::LoadDialogResources(std::u16string_view eventFileName) {
    const HeroinePair files = HeroineFiles(CostumeValue());
    m_heroineOverlay = AddAniObject(files.overlay);
    m_heroineBody = AddAniObject(files.body);
    m_secondOverlay = AddAniObject(files.secondOverlay);
    m_secondBody = AddAniObject(files.secondBody);
    if (EAniObject* body = Object(m_heroineBody))
        body->PlayAnimation(0, 1);

    if (!m_eventStore.Load(eventFileName, EGameDialogSystem::kDefaultSound))
        return false;
    if (!LoadDialogUi())
        return false;
    for (DialogPerson& person : m_persons)
        person.portrait = AddAniObject(person.fileName);
    // Whatever the level file names, the prompt uses this font.
    m_promptFontName = kPromptFont;
    if (!m_promptFont.Load(m_promptFontName))
        return false;
    // The phrase fonts show when a dialogue starts.
    m_fontA.SetAlpha(0);
    m_fontB.SetAlpha(0);
    return true;
}

bool EQelDialogScene::LoadDialogUi() {
    if (!m_fontA.Load(kPhraseFontA))
        return false;
    m_fontA.SetColor(0xFF000000u, true);
    if (!m_fontB.Load(kPhraseFontB))
        return false;
    m_fontB.SetColor(0xFF000000u, true);

    m_back = AddAniObject(kBackFile);
    if (m_back != -1)
        AddToUpdateList(m_back);
    const EButton::FocusRect focus{0, 0, 112, 24};
    m_skipButton = AddButton(kSkipButtonFile, &focus, &kButtonLoadPosition);
    m_closeButton = AddButton(kCloseButtonFile, &focus, &kButtonLoadPosition);

    // Phrases read before the font was loaded were wrapped with no widths.
    for (DialogRecord& dialog : m_dialogs) {
        for (DialogPhrase& phrase : dialog.phrases)
            WrapPhrase(phrase);
    }
    m_fontA.SetJustifyWidth(kTextWidth);
    m_fontB.SetJustifyWidth(kTextWidth);
    return true;
}

void EQelDialogScene::DrawHeroine(const SpriteHolder& holder) {
    DrawObject(holder, m_heroineBody);
    DrawObject(holder, m_heroineOverlay);
}

void EQelDialogScene::PlayHeroineGesture(int gesture) {
    EAniObject* body = Object(m_heroineBody);
    if (!body || body->GetCurrentAnimation() != 0)
        return;
    body->PlayAnimation(gesture, gesture == 0 ? -1 : 1);
}

void EQelDialogScene::UpdateHeroine(std::uint32_t now) {
    EAniObject* body = Object(m_heroineBody);
    if (!body)
        return;
    body->Update(now);
    // Back to the idle animation once a gesture has played.
    if (!body->IsPlaying())
        body->PlayAnimation(0, 1);
}

void EQelDialogScene::SwitchHeroineCostume() {
    if (m_secondOverlay == -1 || m_secondBody == -1)
        return;
    RemoveObject(m_heroineOverlay, true);
    RemoveObject(m_heroineBody, true);
    m_heroineOverlay = m_secondOverlay;
    m_heroineBody = m_secondBody;
    // The pair is used up: a second switch would remove the current pair's handles again.
    m_secondOverlay = -1;
    m_secondBody = -1;
    if (EAniObject* body = Object(m_heroineBody))
        body->PlayAnimation(0, 0);
}

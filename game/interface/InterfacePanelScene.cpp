// The panel's resources: construction, the objects Init loads, the parameter keys and the
// caption fonts.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/story/FieldReader.h"

namespace {

// Shared emitter settings: additive, one colour, fixed rate and scale.
void SetUpEmitter(ParticleSystem2d* emitter, std::uint32_t argb, int rate, float scale, int speedMin, int speedMax,
                  bool fadeInAndOut) {
    // An emitter that could not be loaded is passed over, so Init goes on without that effect.
    if (!emitter)
        return;
    emitter->SetBlendMode(ParticleSystem2d::kBlendAdditive);
    emitter->SetColor(argb, true);
    emitter->SetRate(rate);
    // Equal ends of the range give every particle the same scale.
    emitter->SetScaleRange(scale, scale);
    // Particles start and end transparent and are opaque in between. Without the flag the alphas
    // from the particle file stay in force.
    if (fadeInAndOut)
        emitter->SetAlphas(0, 255, 0);
    emitter->SetSpeedRange(speedMin, speedMax);
    emitter->SetDuration(-1);
}

} // namespace

InterfacePanelScene::InterfacePanelScene() {
    // The timers are made here and not in Init, so their handles exist from construction and code
    // such as SetHeldItem can stop one at any time.
    m_choicePulseTimer = AddTimer(1000, false, false);
    m_blinkTimer = AddTimer(1000, false, false);
    m_wordHintTimer = AddTimer(1000, false, false);
    m_delayTimer = AddTimer(1000, false, false);
    m_slideTimer = AddTimer(1000, false, false);
    m_autoReturnTimer = AddTimer(1000, false, false);
    m_crossOutTimer = AddTimer(1000, false, false);
}

InterfacePanelScene::~InterfacePanelScene() = default;

bool InterfacePanelScene::Init() {
    const EButton::FocusRect backFocus{0, 0, 87, 34};
    const PointF backPosition{462.0f, 11.0f};
    // The focus rectangle and position are given here for the back button. The other buttons pass
    // null for both.
    m_backButton = AddButton(u"interface1\\button_screen_back.xml", &backFocus, &backPosition);
    m_backButtonBacking = AddAniObject(u"interface1/button_screen_back_back.xml");
    m_plusMark = AddAniObject(u"interface1/plus.xml");

    m_crossOutLine = AddAniObject(u"interface1/black_line.xml");
    m_dimmingPoint = AddAniObject(u"interface1/black_point.xml");
    m_dimmingBand = AddAniObject(u"interface1/black_down_panel.xml");
    m_crossOutBackLight = AddAniObject(u"interface1/back_light_for_cross_text.xml");

    m_crossOutEmitter = AddParticleSystem(u"particles/cross_line.xml");
    SetUpEmitter(GetParticleSystem(m_crossOutEmitter), 0xff777777u, 100, 1.0f, 20, 40, false);
    m_hintSparkleEmitter = AddParticleSystem(u"particles/hint_filled.xml");
    SetUpEmitter(GetParticleSystem(m_hintSparkleEmitter), 0xff777777u, 100, 1.0f, 2, 4, true);
    // Loads the same file as the hint sparkle but keeps a separate handle, so the two can be
    // placed and run independently.
    m_diaryGlowEmitter = AddParticleSystem(u"particles/hint_filled.xml");
    SetUpEmitter(GetParticleSystem(m_diaryGlowEmitter), 0xff777777u, 100, 1.0f, 2, 4, true);
    m_sweepEmitter = AddParticleSystem(u"particles/hint_collect_all.xml");
    SetUpEmitter(GetParticleSystem(m_sweepEmitter), 0xff444499u, 300, 3.0f, 60, 90, true);
    m_diarySparkleEmitter = AddParticleSystem(u"particles/hint_collect_all.xml");
    // The check is repeated outside SetUpEmitter because the calls that follow use the pointer
    // directly.
    if (ParticleSystem2d* sparkle = GetParticleSystem(m_diarySparkleEmitter)) {
        SetUpEmitter(sparkle, 0xff444499u, 150, 3.0f, 15, 30, true);
        sparkle->SetPosition(958.0f, 669.0f);
        ParticleRect area{0, 0, 62, 97};
        sparkle->SetSpawnRect(area);
        sparkle->SetLifeRange(500, 500);
        // Straight up.
        sparkle->SetAngleRange(-1.5707963f, -1.5707963f, false);
    }

    // The order is the index order of m_framePieces. The loop below runs to that array's size, so
    // the list needs at least as many names.
    static constexpr const char16_t* kFrameFiles[] = {
        u"interface1/frame/up.xml",
        u"interface1/frame/down.xml",
        u"interface1/frame/left.xml",
        u"interface1/frame/right.xml",
        u"interface1/frame/left_up_corner.xml",
        u"interface1/frame/right_up_corner.xml",
        u"interface1/frame/left_down.xml",
    };
    for (std::size_t i = 0; i < m_framePieces.size(); ++i)
        m_framePieces[i] = AddAniObject(kFrameFiles[i]);

    m_wordCaptionBox = AddAniObject(u"interface1/panel_for_word.xml");
    m_objectCaptionBox = AddAniObject(u"interface1/panel_for_co.xml");
    m_glass = AddAniObject(u"interface1/glass_left.xml");
    m_wordHintLight = AddAniObject(u"interface1/button_hint_word_light.xml");
    m_inventoryRowLight = AddAniObject(u"interface1/panel_inventory_light.xml");
    m_hintLight = AddAniObject(u"interface1/hint_light.xml");
    m_backLayer = AddAniObject(u"interface1/back_layer.xml");
    m_backLayerUp = AddAniObject(u"interface1/back_layer_up.xml");

    m_paper = AddAniObject(u"interface1/paper.xml");
    // The paper starts where m_inventoryOpen puts it. Object, start point and current point all
    // get the same place, so they agree before the first slide.
    const PointF paperPlace = m_inventoryOpen ? kPaperOpen : kPaperClosed;
    if (EAniObject* paper = GetAniObject(m_paper))
        paper->SetPositionVector(paperPlace);
    *m_paperStart = paperPlace;
    *m_paperCurrent = paperPlace;

    m_findPlace = AddAniObject(u"interface1/object_place.xml");
    m_lockMark = AddAniObject(u"interface1/locked.xml");
    m_diaryButtonLight = AddAniObject(u"interface1/button_dnevnik_light.xml");
    // Loaded fully transparent, so the button shows no glow until something raises the alpha.
    if (EAniObject* light = GetAniObject(m_diaryButtonLight))
        light->SetAlpha(0);

    m_mainMenuButton = AddButton(u"interface1/button_mainmenu.xml", nullptr, nullptr);
    // The loaded button's place becomes the base for its caption. ReadCaptionKey stores only an
    // offset for these buttons, so the keys may be read before or after Init without one
    // overwriting the other.
    if (const EAniObject* button = GetAniObject(m_mainMenuButton))
        m_captions[kCaptionMainMenu].buttonPosition = button->GetPosition();
    m_inventoryButton = AddButton(u"interface1/button_inventory.xml", nullptr, nullptr);
    if (EButton* button = GetButton(m_inventoryButton)) {
        m_captions[kCaptionInventory].buttonPosition = button->GetPosition();
        button->SetToggleMode(true);
        // The toggle has to start in step with the inventory, or the button would show the
        // opposite of the paper's place.
        button->SetChecked(m_inventoryOpen);
    }
    m_inventoryButtonLight = AddAniObject(u"interface1/button_inventory_light.xml");
    SetObjectParam(m_inventoryButtonLight, kObjVisible, 0, 0);
    m_inventoryLock = AddAniObject(u"interface1/button_inventory_lock.xml");
    SetObjectParam(m_inventoryLock, kObjVisible, 0, 0);
    m_diaryButton = AddButton(u"interface1/button_dnevnik.xml", nullptr, nullptr);
    if (const EAniObject* button = GetAniObject(m_diaryButton))
        m_captions[kCaptionDiary].buttonPosition = button->GetPosition();
    m_wordHintButton = AddButton(u"interface1/button_hint_word.xml", nullptr, nullptr);
    if (EButton* button = GetButton(m_wordHintButton)) {
        m_captions[kCaptionWordHint].buttonPosition = button->GetPosition();
        button->SetVisible(false);
        button->SetToggleMode(true);
    }
    m_wordHintFill = AddAniObject(u"interface1/button_hint_word_filled.xml");
    m_wordHintFillSurface = AddAniObject(u"interface1/button_hint_fill_end.xml");

    SetWordHintReady();

    // The same id is used twice, for the text itself and for the name of the font it is drawn
    // with.
    const std::u16string textId = m_allTakenTextVariant ? u"id_dlg_all_objects_taked1" : u"id_dlg_all_objects_taked";
    const ETextTable& texts = ETextTable::Instance();
    m_allTakenText = texts.GetText(textId);
    const char16_t* fontName = texts.GetParam(textId);
    // Init fails when the text names no font or the font does not load. The slide group, task list
    // and sounds below are then not set up, though the objects above have been added.
    if (!fontName || *fontName == u'\0') {
        engine::LogWarning("interface panel: the text %s names no font", Utf8FromWide(textId).c_str());
        return false;
    }
    if (!m_allTakenFont.Load(fontName))
        return false;
    m_allTakenFont.SetColor(0, true);

    // The group is emptied before it is filled, so its members are just the ones listed here. This
    // comes after the loading because the handles must already hold their objects.
    ClearSlideGroup(0);
    for (const int handle : {m_backLayer, m_backLayerUp, m_wordCaptionBox, m_mainMenuButton, m_inventoryButton,
                             m_inventoryLock, m_wordHintButton, m_paper, m_diaryButton, m_diaryButtonLight, m_glass})
        AddObjectToSlideGroup(0, handle);
    // These points belong to the group together with the pictures, so positions kept as numbers
    // follow a slide too. The slide offset is one of them, and the inventory's drawing and hit
    // tests add it to their fixed places.
    for (const auto* point : {&m_paperCurrent, &m_paperStart, &m_paperTarget, &m_hintSparkleCentre, &m_slideOffset,
                              &m_diaryGlowLeft, &m_diaryGlowRight})
        AddPointToSlideGroup(0, *point);

    m_taskList.Init();

    m_cues.AddCue(kCueInventorySlide, u"sounds/01/si_00_001.ogg", 0);
    m_cues.AddCue(kCueHintFilled, u"sounds/01/si_002.ogg", 0);
    m_cues.AddCue(kCueButton, u"sounds/01/smm_001.ogg", 0);
    m_cues.AddCue(kCueHoverItem, u"sounds/01/si_004.ogg", 0);
    return true;
}

bool InterfacePanelScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // Caption keys are used up here. Whatever the name, the answer is true, so an unknown key is
    // no error for the caller.
    if (ReadCaptionKey(name, value, param))
        return true;
    // The period stays 60000 ms whatever the file asks for.
    if (name == "hint_time_restore")
        m_wordHintPeriod = 60000;
    // "hint_item_time_restore" and unknown keys are accepted without effect.
    return true;
}

bool InterfacePanelScene::ReadCaptionKey(const std::string& name, const std::string& value, const std::string& param) {
    int index = -1;
    if (name == "button_mainmenu_text")
        index = kCaptionMainMenu;
    else if (name == "button_inventory_text")
        index = kCaptionInventory;
    else if (name == "button_dnevnik_text")
        index = kCaptionDiary;
    else if (name == "button_back_text")
        index = kCaptionBack;
    else if (name == "button_hint_word_text")
        index = kCaptionWordHint;
    // False means only that the name is not a caption key. A key that is recognised answers true
    // even if its font cannot be loaded.
    if (index < 0)
        return false;

    PanelButtonCaption& caption = m_captions[static_cast<std::size_t>(index)];
    FieldReader scan(value, FieldOverflow::Clamp);
    std::string fontFile;
    int x = 0;
    int y = 0;
    // The fields are read in the order they stand: "a.xml 10 -5" names the font a.xml and the
    // point (10, -5).
    scan.ReadWord(fontFile);
    scan.ReadInt(x);
    scan.ReadInt(y);
    // The caption keeps an index into m_captionFonts, or -1 when the font did not load, so it must
    // be checked before use.
    caption.font = GetCaptionFont(WideFromUtf8(fontFile));
    const PointF point{static_cast<float>(x), static_cast<float>(y)};
    // The back caption's numbers are its place; the others' an offset from their button.
    if (index == kCaptionBack)
        caption.buttonPosition = point;
    else
        caption.offset = point;

    const ETextTable& texts = ETextTable::Instance();
    // For these captions the whole of param is one text id. The word hint splits it into two.
    if (index != kCaptionWordHint) {
        caption.text = texts.GetText(WideFromUtf8(param));
        return true;
    }
    // The same reader goes on after x and y, so the order matters: "a.xml 5 6 7 8 ff0000ff" gives
    // offset (5, 6), choice offset (7, 8) and colour 0xff0000ff.
    int choiceX = 0;
    int choiceY = 0;
    scan.ReadInt(choiceX);
    scan.ReadInt(choiceY);
    scan.ReadHex(caption.color);
    caption.choiceOffset = {static_cast<float>(choiceX), static_cast<float>(choiceY)};
    // The first id is for the normal caption and the second for the caption used with the choice.
    FieldReader ids(param);
    std::string textId;
    std::string choiceTextId;
    ids.ReadWord(textId);
    ids.ReadWord(choiceTextId);
    caption.text = texts.GetText(WideFromUtf8(textId));
    caption.choiceText = texts.GetText(WideFromUtf8(choiceTextId));
    return true;
}

int InterfacePanelScene::GetCaptionFont(const std::u16string& fileName) {
    // Captions that name the same file share one loaded font. The comparison is exact, so two
    // spellings of a path load it twice.
    for (std::size_t i = 0; i < m_captionFonts.size(); ++i) {
        if (m_captionFonts[i].fileName == fileName)
            return static_cast<int>(i);
    }
    auto font = std::make_unique<EFont>();
    // A failed font is not remembered, so the next caption that names it tries to load it again.
    if (!font->Load(fileName))
        return -1;
    // New fonts go at the end, which keeps the indexes already given to captions valid. Each font
    // is held by pointer, so it stays put in memory when the vector grows.
    m_captionFonts.push_back(PanelCaptionFont{fileName, std::move(font)});
    return static_cast<int>(m_captionFonts.size()) - 1;
}

void InterfacePanelScene::PlayCue(const char16_t* cue) {
    m_cues.Play(cue);
}

EButton* InterfacePanelScene::GetButton(int handle) const {
    // Gives null both for a handle without an object and for an object that is not a button, so
    // one null check covers both.
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

PointF InterfacePanelScene::PaperPosition() const {
    // The object's own position is preferred. The stored point stands in when the paper was not
    // loaded, so callers get a usable place either way.
    if (const EAniObject* paper = GetAniObject(m_paper))
        return paper->GetPosition();
    return *m_paperCurrent;
}

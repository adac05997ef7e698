/*
 * Runs the screen that stays up during a load. The constructor turns the loading data and an
 * optional level entry into three positioned text lines, and Init creates the pictures and stores
 * their handles. Update then asks for the load progress, resizes the bar and advances the moving
 * objects. Render draws from back to front, with the text last. OnMessage can swap the chapter and
 * title texts between frames.
 */
#include "game/frontend/MMLoadingScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Font.h"
#include "game/frontend/FrontendGame.h"

#include <algorithm>

namespace {

// The five ornaments and how each pulses: alpha from, alpha to, each way in ms.
struct OrnamentPulse {
    const char16_t* file;
    int from;
    int to;
    int ms;
};
constexpr std::array<OrnamentPulse, CMMLoadingScene::kOrnamentCount> kOrnaments{{
    {u"loading/cobj_03.xml", 255, 0, 3000},
    {u"loading/cobj_04.xml", 0, 255, 4240},
    {u"loading/cobj_05.xml", 255, 0, 2780},
    {u"loading/cobj_06.xml", 255, 0, 3000},
    {u"loading/cobj_07.xml", 0, 255, 4240},
}};

// A missing font counts as width 0, so CentredLine still returns a usable line and DrawLine later
// skips it.
float TextWidth(EFont* font, const std::u16string& text) {
    return font ? font->MeasureText(text) : 0.0f;
}

// A line placed with its middle at x.
LoadingTextLine CentredLine(EFont* font, float x, float y, std::u16string text) {
    LoadingTextLine line;
    line.font = font;
    // The text must be measured before it is moved from below. A text 100 wide placed at x 512
    // starts at 462.
    line.position = {x - TextWidth(font, text) / 2.0f, y};
    line.text = std::move(text);
    return line;
}

void DrawLine(const SpriteHolder& holder, const LoadingTextLine& line) {
    if (line.font)
        line.font->DrawText(holder, line.text, line.position, 0);
}

} // namespace

void ShowLoadProgress(EAniObject* bar) {
    if (bar == nullptr)
        return;
    // The clamp keeps the rectangle within the picture if the command answers below 0 or above
    // 100.
    const int percent = std::clamp(frontend::PostCommand(kCmdGetLoadProgress), 0, 100);
    const PointF size = bar->GetFrameSize();
    const PointF scale = bar->GetScale();
    // The source rectangle is given in the picture's own size, so the scale is divided out first.
    // A frame 400 wide at scale 2 gives 200, and at 50 percent the rectangle is 100 wide. A scale
    // of 0 gives an empty rectangle instead of a division by zero.
    const float width = scale.x != 0.0f ? size.x / scale.x : 0.0f;
    const float height = scale.y != 0.0f ? size.y / scale.y : 0.0f;
    const float p = static_cast<float>(percent) / 100.0f;
    bar->SetSourceRect(0, 0, static_cast<int>(width * p), static_cast<int>(height));
}

CMMLoadingScene::CMMLoadingScene(const LoadingScreenData& data, const LevelTitleEntry* title) : m_data(data) {
    // The fonts are set even without an entry, so that texts arriving later through OnMessage can
    // be drawn.
    m_chapter.font = data.chapterFont;
    m_title.font = data.levelFont;
    m_load = CentredLine(data.loadFont, data.loadTitleX, data.loadTitleY,
                         ETextTable::Instance().GetText(data.loadTitleText));
    if (m_load.font)
        m_load.font->SetAlpha(255);
    if (title) {
        m_chapter = CentredLine(data.chapterFont, title->chapterX, title->chapterY, title->chapterText);
        m_title = CentredLine(data.levelFont, title->titleX, title->titleY, title->titleText);
    }
}

CMMLoadingScene::~CMMLoadingScene() = default;

bool CMMLoadingScene::Init() {
    m_back = AddAniObject(u"loading/back.xml");
    m_lines = AddAniObject(u"loading/lines.xml");
    m_logo = AddAniObjectAt(u"mainmenu/logo/im_00.xml", kLogoPosition, -1);
    m_bar = AddAniObject(u"loading/cobj_01.xml");
    // An empty source rectangle keeps the bar from showing full before the first Update sets its
    // share.
    if (EAniObject* bar = GetAniObject(m_bar))
        bar->SetSourceRect(0, 0, 0, 0);
    for (std::size_t i = 0; i < kOrnaments.size(); ++i) {
        const OrnamentPulse& pulse = kOrnaments[i];
        m_ornaments[i] = AddAniObject(pulse.file);
        // Both alphas travel in one integer, the start in the low byte and the end in the next.
        // From 255 to 0 packs to 255, and from 0 to 255 packs to 65280.
        SetObjectParam(m_ornaments[i], kObjPulseAlpha, pulse.from | (pulse.to << 8), pulse.ms);
    }
    m_sparkle.sparkle = AddAniObject(u"loading/cobj_00.xml");
    SetObjectParam(m_sparkle.sparkle, kObjVisible, 0, 0);
    m_sparkle.points = {{525.0f, 722.0f}, {502.0f, 658.0f}, {498.0f, 498.0f}, {613.0f, 611.0f}};

    // The decorative lines belong to the captions, so they show only if at least one of the two
    // texts is there.
    const bool titled = !m_chapter.text.empty() || !m_title.text.empty();
    SetObjectParam(m_lines, kObjVisible, titled ? 1 : 0, 0);
    SetObjectParam(m_logo, kObjVisible, 0, 0);
    return true;
}

void CMMLoadingScene::Update(std::uint32_t now) {
    ShowLoadProgress(GetAniObject(m_bar));
    UpdateObject(now, m_bar);
    for (int ornament : m_ornaments)
        UpdateObject(now, ornament);
    AnimateLogoGlint(*this, m_sparkle, now);
    UpdateObject(now, m_sparkle.sparkle);
    frontend::PostCommand(kCmdSetCursorKind, kLoadingCursorKind);
}

void CMMLoadingScene::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_back);
    DrawObject(holder, m_lines);
    for (int ornament : m_ornaments)
        DrawObject(holder, ornament);
    DrawObject(holder, m_sparkle.sparkle);
    if (EAniObject* logo = GetAniObject(m_logo)) {
        // Counts down so that animation 0 is drawn last, over the others.
        for (int animation = logo->GetAnimationCount() - 1; animation >= 0; --animation) {
            logo->PlayAnimation(animation, -1);
            logo->Draw(holder);
        }
    }
    DrawObject(holder, m_bar);

    DrawLine(holder, m_chapter);
    // The title is centred whatever x its entry gives.
    if (m_title.font)
        m_title.position.x = kScreenCentreX - m_title.font->MeasureText(m_title.text) / 2.0f;
    DrawLine(holder, m_title);
    DrawLine(holder, m_load);
}

int CMMLoadingScene::OnMessage(int message, int parameter) {
    if (message == kMsgShowLevelTitle) {
        // An id without an entry leaves the present texts alone. The title's new width needs no
        // handling here, because Render measures it on each frame.
        if (const LevelTitleEntry* entry = m_data.FindLevelTitle(parameter)) {
            m_chapter.text = entry->chapterText;
            m_title.text = entry->titleText;
        }
    }
    return -1;
}

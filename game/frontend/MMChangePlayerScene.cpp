/*
 * Draws a list of player names over a menu screen and turns clicks on them into selection events.
 * Init reads the captions and the list font through OnParam, then creates the pictures. The host
 * fills m_names with AddName and picks a row by message; a click then moves m_selected and
 * publishes the row number, while a mouse move updates m_hovered. Render reads these three fields
 * on each draw, so changed names show up by themselves, but the new-profile button is settled only
 * by the select message.
 */
#include "game/frontend/MMChangePlayerScene.h"

#include "engine/data/Strings.h"
#include "engine/scene/Button.h"
#include "engine/scene/Font.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kPrefix = "change_profile_";

// One entry per row, in step with RowRects. The spacing is uneven (366 to 401 is 35, 401 to 437 is
// 36), so the points cannot be computed from the row number.
constexpr std::array<PointF, CMMChangePlayerScene::kRows> kHighlightPoints = {
    {{676.0f, 366.0f}, {676.0f, 401.0f}, {676.0f, 437.0f}, {676.0f, 473.0f}, {676.0f, 508.0f}}};
constexpr std::array<PointF, CMMChangePlayerScene::kRows> kMarkPoints = {
    {{703.0f, 349.0f}, {703.0f, 384.0f}, {703.0f, 420.0f}, {703.0f, 456.0f}, {703.0f, 491.0f}}};
constexpr std::array<PointF, CMMChangePlayerScene::kRows> kTextPoints = {
    {{747.0f, 366.0f}, {747.0f, 400.0f}, {747.0f, 436.0f}, {747.0f, 474.0f}, {747.0f, 509.0f}}};

bool Contains(const CMMChangePlayerScene::RowRect& rect, int x, int y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

} // namespace

const std::array<CMMChangePlayerScene::RowRect, CMMChangePlayerScene::kRows>& CMMChangePlayerScene::RowRects() {
    // Row 0 starts 22 pixels above row 1, so the two overlap between 388 and 398.
    static constexpr std::array<RowRect, kRows> kRects = {
        {{631, 366, 870, 399}, {631, 388, 870, 421}, {631, 424, 870, 457}, {631, 460, 870, 493}, {631, 496, 870, 529}}};
    return kRects;
}

CMMChangePlayerScene::~CMMChangePlayerScene() = default;

bool CMMChangePlayerScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/change_player/im_00.xml",
               {u"mainmenu/change_player/cobj_00.xml", u"mainmenu/change_player/cobj_01.xml",
                u"mainmenu/change_player/cobj_02.xml", u"mainmenu/change_player/cobj_05.xml"},
               {u"mainmenu/change_player/cobj_02_light.xml", u"mainmenu/change_player/cobj_00_light.xml",
                u"mainmenu/change_player/cobj_01_light.xml"});
    m_rowHighlight = CreateObject(u"mainmenu/change_player/cobj_04.xml");
    m_selectionMark = CreateObject(u"mainmenu/change_player/cobj_03.xml");
    m_greyedNewProfile = CreateObject(u"mainmenu/change_player/cobj_02_bw.xml");
    m_greyedDelete = CreateObject(u"mainmenu/change_player/cobj_00_bw.xml");
    SetObjectParam(m_greyedNewProfile, kObjVisible, 0, 0);
    SetObjectParam(m_greyedDelete, kObjVisible, 0, 0);
    return true;
}

bool CMMChangePlayerScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // The delete and exit screens read the same file, so entries without this prefix are passed
    // over with true, the same answer as for an entry that was used.
    if (!name.starts_with(kPrefix))
        return true;
    const CaptionValue caption = ParseCaptionValue(value);
    if (name == "change_profile_text") {
        m_listFont = frontend::MenuFont(WideFromUtf8(caption.font));
        return true;
    }
    AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    return true;
}

int CMMChangePlayerScene::HandleMessage(int message, int parameter) {
    switch (message) {
    case kMsgSelectedRow:
        return m_selected;
    case kMsgClearNames:
        m_names.clear();
        return 0;
    case kMsgSelectRow: {
        m_selected = parameter;
        // Fullness is worked out only here, so the names have to be added before this message is
        // sent: with five names the button is disabled and its grey picture shown, with four the
        // reverse.
        const bool full = static_cast<int>(m_names.size()) >= kRows;
        if (EButton* button = GetButtonObject(kNewProfile))
            button->SetEnabled(!full);
        SetObjectParam(m_greyedNewProfile, kObjVisible, full ? 1 : 0, 0);
        return CMMBaseScene::HandleMessage(message, parameter);
    }
    default:
        return CMMBaseScene::HandleMessage(message, parameter);
    }
}

int CMMChangePlayerScene::OnLButtonDown(int x, int y, int keys) {
    CMMBaseScene::OnLButtonDown(x, y, keys);
    // AddName sets no limit, but the row tables end at kRows: a sixth name is kept, yet never
    // drawn or clicked.
    const int rows = std::min(static_cast<int>(m_names.size()), kRows);
    for (int row = 0; row < rows; ++row) {
        // The loop goes on after a hit. With two names and no selection, a click at y 390 lies in
        // rows 0 and 1: both are published in turn and row 1 stays selected.
        if (Contains(RowRects()[static_cast<std::size_t>(row)], x, y) && row != m_selected) {
            m_selected = row;
            CMMChangePlayerEvent event(row);
            Publish(Publisher(), &event);
        }
    }
    return -1;
}

void CMMChangePlayerScene::OnMouseMove(int x, int y, int keys) {
    CMMBaseScene::OnMouseMove(x, y, keys);
    m_hovered = -1;
    const int rows = std::min(static_cast<int>(m_names.size()), kRows);
    for (int row = 0; row < rows; ++row)
        if (Contains(RowRects()[static_cast<std::size_t>(row)], x, y))
            m_hovered = row;
}

void CMMChangePlayerScene::DrawExtra(const SpriteHolder& holder) {
    DrawObject(holder, m_greyedNewProfile);
    DrawObject(holder, m_greyedDelete);
}

void CMMChangePlayerScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    const int rows = std::min(static_cast<int>(m_names.size()), kRows);
    for (int row = 0; row < rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const bool selected = row == m_selected;
        const bool highlighted = selected || row == m_hovered;
        if (selected) {
            SetObjectParamF(m_selectionMark, kObjPosition, kMarkPoints[r].x, kMarkPoints[r].y);
            DrawObject(holder, m_selectionMark);
        }
        if (highlighted) {
            // One object serves both the selected and the hovered row, so it has to be moved
            // directly before each draw.
            SetObjectParamF(m_rowHighlight, kObjPosition, kHighlightPoints[r].x, kHighlightPoints[r].y);
            DrawObject(holder, m_rowHighlight);
        }
        if (!m_listFont)
            continue;
        const std::u16string& name = m_names[r];
        // Centres the name on x 747 and cuts off the fraction: a width of 101 gives 696.5, drawn
        // at 696.
        const PointF at{std::trunc(kTextPoints[r].x - m_listFont->GetTextWidth(name) / 2.0f), kTextPoints[r].y};
        if (highlighted) {
            // A highlighted name is white over a black copy one pixel right and down; the copy
            // comes first or it would cover the white.
            m_listFont->SetColor(0xFF000000u, true);
            m_listFont->DrawText(holder, name, {at.x + 1.0f, at.y + 1.0f}, 0);
            m_listFont->SetColor(0xFFFFFFFFu, true);
        } else {
            m_listFont->SetColor(0xFF000000u, true);
        }
        m_listFont->DrawText(holder, name, at, 0);
    }
}

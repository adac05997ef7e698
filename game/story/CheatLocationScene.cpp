/*
 * Shows a grid of captioned buttons and acts on clicks. InitGrid reads the scheme, whose
 * "add_location" parameters OnParam collects in m_locations, and then builds one button for each
 * location; the stored handle is how later code finds the button again. Update polls the buttons
 * and passes a click to the virtual GoToLocation, which a derived scene can override.
 */
#include "game/story/CheatLocationScene.h"

#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "game/story/FieldReader.h"
#include "game/story/StoryGame.h"

CheatLocationScene::~CheatLocationScene() {
    CheatLocationScene::RemoveAllObjects(true);
}

bool CheatLocationScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    if (name != "add_location")
        return true;
    CheatLocation location;
    location.caption = WideFromUtf8(value);
    // Numbers that are not there stay 0.
    FieldReader reader(param);
    reader.ReadInt(location.sceneId);
    reader.ReadInt(location.parameter);
    reader.ReadInt(location.x);
    reader.ReadInt(location.y);
    reader.ReadInt(location.width);
    reader.ReadInt(location.height);
    m_locations.push_back(std::move(location));
    return true;
}

bool CheatLocationScene::Init() {
    return InitGrid(kSchemeFile);
}

bool CheatLocationScene::InitGrid(std::u16string_view schemeFile) {
    // The loader names a file it cannot find or read.
    if (!LoadParams(schemeFile, kPathFormat))
        return false;
    BuildButtons();
    if (!m_captionFont.Load(kCaptionFontFile))
        return false;
    m_captionFont.SetColor(0xff000000u, true);
    return true;
}

void CheatLocationScene::BuildButtons() {
    for (CheatLocation& location : m_locations) {
        const EButton::FocusRect focus{0, 0, location.width, location.height};
        const PointF position{static_cast<float>(location.x), static_cast<float>(location.y)};
        // Building again overwrites the old handles, so the earlier buttons have to be removed
        // first, as CheatComicsScene does before each load.
        location.button = AddButton(kButtonFile, &focus, &position);
        // The button's picture is one texel, stretched over the rectangle.
        if (EAniObject* button = GetAniObject(location.button))
            button->SetScale(static_cast<float>(location.width), static_cast<float>(location.height));
        AddToDrawList(location.button);
        AddToUpdateList(location.button);
    }
}

void CheatLocationScene::Render(const SpriteHolder& holder) {
    DrawGrid(holder);
}

void CheatLocationScene::DrawGrid(const SpriteHolder& holder) {
    // Objects first, so that the captions lie on top of the stretched buttons. A button at (305,
    // 100) gets its caption at (320, 120).
    DrawObjects(holder);
    for (const CheatLocation& location : m_locations)
        m_captionFont.DrawText(
            holder, location.caption,
            {static_cast<float>(location.x) + kCaptionOffset.x, static_cast<float>(location.y) + kCaptionOffset.y}, 0);
}

void CheatLocationScene::Update(std::uint32_t now) {
    UpdateGrid(now);
}

void CheatLocationScene::UpdateGrid(std::uint32_t now) {
    UpdateObjects(now);
    story::PostCommand(kCmdSetCursorKind, 0);
    // GoToLocation can rebuild the buttons during this loop, as CheatComicsScene's does. That
    // rewrites handles in place, which keeps the iteration valid; an override must not add or
    // remove locations, and the button pointer must not be used after the call.
    for (const CheatLocation& location : m_locations) {
        auto* button = dynamic_cast<EButton*>(GetAniObject(location.button));
        if (button && button->WasClicked() && location.sceneId != -1)
            GoToLocation(location.sceneId, location.parameter);
    }
}

int CheatLocationScene::OnLButtonDown(int x, int y, int keys) {
    // The base class's result is dropped. A press leads somewhere once UpdateGrid finds the button
    // clicked.
    EAbstractScene::OnLButtonDown(x, y, keys);
    return -1;
}

int CheatLocationScene::GoToLocation(int sceneId, int parameter) {
    story::PostCommand(kCmdSetSceneParameter, parameter);
    story::PostCommand(kCmdGoToScene, sceneId);
    return 0;
}

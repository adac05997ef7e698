#pragma once

#include "engine/scene/AbstractScene.h"
#include "game/frontend/LogoGlint.h"

#include <array>
#include <cstdint>
#include <string>

class EFont;
class LoadingScreenData;
struct LevelTitleEntry;

// One line of a loading screen: its text drawn in its font with the top-left at its position.
struct LoadingTextLine {
    PointF position;
    std::u16string text;
    EFont* font = nullptr;
};

// Shows the loading progress (command 3, in percent) on a bar that grows from the left: its
// source rectangle covers that share of its picture's width. Nothing for a missing bar.
void ShowLoadProgress(EAniObject* bar);

// The loading screen (scene 1) shown while a level or the main menu is built behind it: a
// decorated screen with pulsing ornaments, a sparkle, the chapter and title of the level being
// loaded and a progress bar. The game object hands over to the target when its textures are in.
class CMMLoadingScene : public virtual EAbstractScene {
public:
    static constexpr int kLoadingCursorKind = 9;
    static constexpr float kScreenCentreX = 512.0f;
    static constexpr PointF kLogoPosition{375.0f, 300.0f};
    static constexpr int kOrnamentCount = 5;

    // Without an entry the chapter and title lines stay empty.
    CMMLoadingScene(const LoadingScreenData& data, const LevelTitleEntry* title);
    ~CMMLoadingScene() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    // 24: the level title entry of that id replaces the chapter and title texts. Always -1.
    int OnMessage(int message, int parameter) override;

    const LoadingTextLine& GetChapterLine() const { return m_chapter; }
    const LoadingTextLine& GetTitleLine() const { return m_title; }
    const LoadingTextLine& GetLoadLine() const { return m_load; }
    int GetLines() const { return m_lines; }
    int GetLogo() const { return m_logo; }
    int GetProgressBar() const { return m_bar; }
    int GetOrnament(int index) const { return m_ornaments[static_cast<std::size_t>(index)]; }
    const LogoGlint& GetSparkle() const { return m_sparkle; }

private:
    const LoadingScreenData& m_data;
    LoadingTextLine m_chapter;
    LoadingTextLine m_title;
    LoadingTextLine m_load;
    int m_back = -1;
    int m_lines = -1;
    int m_logo = -1;
    int m_bar = -1;
    std::array<int, kOrnamentCount> m_ornaments{-1, -1, -1, -1, -1};
    LogoGlint m_sparkle;
};

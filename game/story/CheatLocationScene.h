#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One button of a developer grid: its rectangle, caption and where it leads.
struct CheatLocation {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::u16string caption;
    // -1 leads nowhere.
    int sceneId = 0;
    int parameter = 0;
    int button = -1;
};

// A developer scene (6): a grid of captioned buttons read from "cheat_location_scheme.xml"; a
// click changes to that button's scene with its start parameter.
class CheatLocationScene : public virtual EAbstractScene, public virtual ObjectParamsLoader {
public:
    static constexpr std::u16string_view kSchemeFile = u"cheat_location_scheme.xml";
    static constexpr std::u16string_view kPathFormat = u"data/scr_eng/%s";
    static constexpr std::u16string_view kButtonFile = u"interface1/button_tech.xml";
    static constexpr std::u16string_view kCaptionFontFile = u"verdana_bold_15.xml";
    static constexpr PointF kCaptionOffset{15.0f, 20.0f};

    CheatLocationScene() = default;
    ~CheatLocationScene() override;

    // "add_location": caption in the value, "scene parameter x y width height" in the param.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // False when the scheme cannot be read or the caption font cannot be loaded (the buttons
    // are built all the same).
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // The buttons take the press; never reported as taken.
    int OnLButtonDown(int x, int y, int keys) override;

    // Scene change through the loading screen with the parameter set first. Always 0.
    virtual int GoToLocation(int sceneId, int parameter);

    const std::vector<CheatLocation>& GetLocations() const { return m_locations; }
    EFont& GetCaptionFont() { return m_captionFont; }

protected:
    // Reads the scheme, builds the buttons and loads the caption font.
    bool InitGrid(std::u16string_view schemeFile);
    void BuildButtons();
    void DrawGrid(const SpriteHolder& holder);
    void UpdateGrid(std::uint32_t now);

    std::vector<CheatLocation> m_locations;
    EFont m_captionFont;
};

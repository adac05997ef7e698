#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <string>
#include <string_view>
#include <vector>

// A message to the player on the quit question's panel, with one button (OK) where that panel
// has its yes. The host gives the text, which is broken into lines that fit the panel, each
// centred under the one before.
class CMMMessageScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kOk = 0 };
    // The panel's width less its margins.
    static constexpr float kWrapWidth = 300.0f;
    static constexpr int kLineStep = 30;

    CMMMessageScene() = default;
    ~CMMMessageScene() override;

    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // Replaces the message. False, nothing shown, when the menu files give it no font.
    bool SetMessage(std::u16string_view text);

    const std::vector<std::u16string>& GetLines() const { return m_lines; }

private:
    EFont* m_font = nullptr;
    int m_x = 0;
    int m_y = 0;
    std::uint32_t m_colour = 0;
    std::vector<std::u16string> m_lines;
    // The captions from here on are the message's lines; those before are the layout's own.
    std::size_t m_firstLine = 0;
};

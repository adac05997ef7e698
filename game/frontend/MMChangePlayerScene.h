#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <array>
#include <vector>

// Published by the change-player screen when a row that is not selected is clicked.
class CMMChangePlayerEvent : public event_system::CEvent {
public:
    static constexpr int kType = 3;

    explicit CMMChangePlayerEvent(int index) : CEvent(kType), m_index(index) {}

    int m_index;
};

// The change-player screen: up to five player names in rows, the selected one marked, with the
// buttons new profile, delete and confirm.
class CMMChangePlayerScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kNewProfile = 0, kDelete = 1, kConfirm = 2 };
    // Int messages: the selected row; empty the names; select a row (and grey the new-profile
    // button when the list is full).
    static constexpr int kMsgSelectedRow = 0;
    static constexpr int kMsgClearNames = 1;
    static constexpr int kMsgSelectRow = 3;
    static constexpr int kRows = 5;

    struct RowRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    CMMChangePlayerScene() = default;
    ~CMMChangePlayerScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    int HandleMessage(int message, int parameter) override;
    void DrawExtra(const SpriteHolder& holder) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    void AddName(const std::u16string& name) { m_names.push_back(name); }
    const std::vector<std::u16string>& GetNames() const { return m_names; }
    int GetSelectedRow() const { return m_selected; }
    int GetHoveredRow() const { return m_hovered; }
    EFont* GetListFont() const { return m_listFont; }
    int GetGreyedNewProfile() const { return m_greyedNewProfile; }

    static const std::array<RowRect, kRows>& RowRects();

private:
    std::vector<std::u16string> m_names;
    int m_selected = -1;
    int m_hovered = -1;
    EFont* m_listFont = nullptr;
    int m_rowHighlight = -1;
    int m_selectionMark = -1;
    int m_greyedNewProfile = -1;
    int m_greyedDelete = -1;
};

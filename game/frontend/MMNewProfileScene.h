#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <optional>

class CEditField;
class CProfilesData;

// The new-profile screen: the player types a name into an edit field; confirm is enabled only
// for a name that is not blank and not taken, cancel only when some profile exists already.
class CMMNewProfileScene : public CMMBaseScene, public ObjectParamsLoader, public event_system::IEventListener {
public:
    enum Button { kCancel = 0, kConfirm = 1 };

    CMMNewProfileScene() = default;
    ~CMMNewProfileScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // The screen answers no int message, not even the hover query: no hover sound here.
    int HandleMessage(int, int) override { return -1; }
    int QueryHover(int, int) override { return -1; }
    void DrawExtra(const SpriteHolder& holder) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    // Typed characters reach the field only while it has the focus: after Enter, typing does
    // nothing until the field is clicked.
    void OnChar(int character, int keyData) override;

    const std::u16string& GetDefaultName() const { return m_defaultName; }
    // The typed name; none when the screen has no edit field.
    std::optional<std::u16string> GetTypedName() const;
    // Each showing: the default name, selected so that typing replaces it, and the focus.
    void ResetName();
    void SetProfiles(CProfilesData* profiles);

    // Removes leading blanks from text in place; valid when something is left and, ignoring
    // trailing blanks, no profile has that name. Enables confirm exactly when valid.
    bool ValidateName(CProfilesData* profiles, std::u16string& text);
    void UpdateCancelButton(CProfilesData* profiles);

    CEditField* GetEditField() const;
    int GetGreyedCancel() const { return m_greyedCancel; }
    int GetGreyedConfirm() const { return m_greyedConfirm; }

private:
    std::u16string m_defaultName;
    CProfilesData* m_profiles = nullptr;
    int m_editField = -1;
    int m_greyedCancel = -1;
    int m_greyedConfirm = -1;
};

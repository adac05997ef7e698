/*
 * Lets the player type a profile name and keeps the two buttons in step with it. Each change in
 * the edit field comes to OnEvent, which runs ValidateName and writes the cleaned text back.
 * ValidateName and UpdateCancelButton enable or disable the real buttons and show a greyed picture
 * in place of a disabled one. The host must pass the profiles through SetProfiles, because without
 * them no name is valid.
 */
#include "game/frontend/MMNewProfileScene.h"

#include "engine/core/ProfilesData.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Button.h"
#include "engine/scene/EditField.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/MenuFiles.h"

namespace {
constexpr std::string_view kNewProfilePrefix = "newprofile_";
// Only the space counts as blank; other white space stays part of the name.
constexpr char16_t kBlank = u' ';
} // namespace

CMMNewProfileScene::~CMMNewProfileScene() = default;

bool CMMNewProfileScene::Init() {
    // The field comes first, so that the default-name entry of the parameter file finds it.
    m_editField = AddEditField(u"interface1/edit_field.xml");
    if (CEditField* field = GetEditField()) {
        field->SetColor(0xFFFFFFFFu, false);
        // Without this subscription OnEvent would not hear of typing, and confirm would keep its
        // old state.
        field->Subscribe(CEditFieldEvent::kType, this);
    }
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(
        u"mainmenu/new_profile/im_00.xml",
        {u"mainmenu/new_profile/cobj_00.xml", u"mainmenu/new_profile/cobj_01.xml", u"mainmenu/new_profile/cobj_02.xml"},
        {u"mainmenu/new_profile/cobj_01_light.xml", u"mainmenu/new_profile/cobj_02_light.xml"});
    m_greyedCancel = CreateObject(u"mainmenu/new_profile/cobj_01_bw.xml");
    m_greyedConfirm = CreateObject(u"mainmenu/new_profile/cobj_02_bw.xml");
    // Both start hidden; they appear only when the matching button is disabled.
    SetObjectParam(m_greyedCancel, kObjVisible, 0, 0);
    SetObjectParam(m_greyedConfirm, kObjVisible, 0, 0);
    return true;
}

bool CMMNewProfileScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // The same parameter file serves several screens, so entries with another prefix are skipped
    // without being reported as a failure.
    if (!name.starts_with(kNewProfilePrefix))
        return true;
    if (name == "newprofile_default_title") {
        // Here the value is a key into the text table, not a caption description, so it must be
        // handled before ParseCaptionValue.
        m_defaultName = ETextTable::Instance().GetText(WideFromUtf8(value));
        if (CEditField* field = GetEditField())
            field->SetText(m_defaultName, true);
        return true;
    }
    const CaptionValue caption = ParseCaptionValue(value);
    AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    return true;
}

CEditField* CMMNewProfileScene::GetEditField() const {
    return dynamic_cast<CEditField*>(GetAniObject(m_editField));
}

std::optional<std::u16string> CMMNewProfileScene::GetTypedName() const {
    if (const CEditField* field = GetEditField())
        return field->GetText();
    return std::nullopt;
}

void CMMNewProfileScene::ResetName() {
    if (CEditField* field = GetEditField()) {
        field->SetText(m_defaultName, true);
        field->SetFocus(true);
    }
    // ValidateName edits the text it is given, so it gets a copy and the default name stays whole.
    std::u16string name = m_defaultName;
    ValidateName(m_profiles, name);
}

void CMMNewProfileScene::SetProfiles(CProfilesData* profiles) {
    // The pointer is kept and used again on each edit, so the profiles must stay alive while this
    // screen can receive events.
    m_profiles = profiles;
    std::u16string name = m_defaultName;
    ValidateName(m_profiles, name);
    UpdateCancelButton(m_profiles);
}

bool CMMNewProfileScene::ValidateName(CProfilesData* profiles, std::u16string& text) {
    // Without profiles nothing is touched: neither the text nor the state of confirm.
    if (profiles == nullptr)
        return false;
    // Leading blanks are removed from the caller's text, trailing ones only from the copy used for
    // comparing, so that a space can still be typed between two words. Two blanks, Bob and one
    // blank leave Bob and a blank in the field, while Bob is compared. A text of blanks alone
    // becomes empty and is invalid.
    const std::size_t first = text.find_first_not_of(kBlank);
    text.erase(0, first == std::u16string::npos ? text.size() : first);
    const std::size_t last = text.find_last_not_of(kBlank);
    const std::u16string trimmed = last == std::u16string::npos ? std::u16string() : text.substr(0, last + 1);
    bool valid = !text.empty();
    // The comparison is exact, so bob is free even when Bob is taken.
    for (int i = 0; valid && i < profiles->GetCount(); ++i)
        if (profiles->GetProfile(i)->name == trimmed)
            valid = false;
    if (EButton* confirm = GetButtonObject(kConfirm))
        confirm->SetEnabled(valid);
    SetObjectParam(m_greyedConfirm, kObjVisible, valid ? 0 : 1, 0);
    return valid;
}

void CMMNewProfileScene::UpdateCancelButton(CProfilesData* profiles) {
    if (profiles == nullptr)
        return;
    const bool any = profiles->GetCount() > 0;
    if (EButton* cancel = GetButtonObject(kCancel))
        cancel->SetEnabled(any);
    SetObjectParam(m_greyedCancel, kObjVisible, any ? 0 : 1, 0);
}

bool CMMNewProfileScene::OnEvent(void* sender, event_system::CEvent* event) {
    CEditField* field = GetEditField();
    // The sender is an untyped pointer, so the field is cast to its publisher base before
    // comparing; the address of that base may differ from the field's own.
    if (event == nullptr || field == nullptr || event->m_type != CEditFieldEvent::kType ||
        sender != static_cast<event_system::CEventPublisher*>(field))
        return false;
    // Validation works on the field's own text: a blank typed at the start disappears at once.
    std::u16string text = field->GetText();
    const std::u16string before = text;
    ValidateName(m_profiles, text);
    // The field is written only when blanks were really removed, so ordinary typing leaves it
    // alone.
    if (text != before)
        field->SetText(text, false);
    return true;
}

void CMMNewProfileScene::OnChar(int character, int keyData) {
    // Only a field that exists without the focus blocks the character; with no field at all the
    // base scene still receives it.
    if (const CEditField* field = GetEditField(); field && !field->HasFocus())
        return;
    CMMBaseScene::OnChar(character, keyData);
}

void CMMNewProfileScene::DrawExtra(const SpriteHolder& holder) {
    DrawObject(holder, m_greyedCancel);
    DrawObject(holder, m_greyedConfirm);
}

void CMMNewProfileScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    // Drawn after the base scene so that the field lies over the background.
    DrawObject(holder, m_editField);
}

void CMMNewProfileScene::Update(std::uint32_t now) {
    CMMBaseScene::Update(now);
    UpdateObject(now, m_editField);
}

/*
 * Holds the panel's set-up, clean-up, scene slots and saved mode. The slots only forward: updates
 * go to UpdateDialog, and both mouse buttons go to OnMouseDown, so left and right presses act
 * alike. Object handles are -1 while there is no object, and removing the scene's objects resets
 * them all.
 */
#include "game/story/QelDialogScene.h"

#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

EQelDialogScene::EQelDialogScene() {
    // Armed by a delayed start; fires once.
    m_startTimer = AddTimer(1000, false, false);
}

EQelDialogScene::~EQelDialogScene() {
    EQelDialogScene::RemoveAllObjects(true);
}

EButton* EQelDialogScene::Button(int handle) const {
    // Null when the object behind the handle is not a button, so callers must check the result.
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

void EQelDialogScene::ForgetHandles() {
    for (int* handle :
         {&m_back, &m_skipButton, &m_closeButton, &m_heroineOverlay, &m_heroineBody, &m_secondOverlay, &m_secondBody})
        *handle = -1;
    for (DialogPerson& person : m_persons)
        person.portrait = -1;
}

void EQelDialogScene::RemoveAllObjects(bool free) {
    EAbstractScene::RemoveAllObjects(free);
    // The entries are gone; the next objects added would take these handles.
    ForgetHandles();
}

void EQelDialogScene::Update(std::uint32_t now) {
    UpdateDialog(now);
}

int EQelDialogScene::OnLButtonDown(int x, int y, int keys) {
    return OnMouseDown(x, y, keys);
}

int EQelDialogScene::OnRButtonDown(int x, int y, int keys) {
    return OnMouseDown(x, y, keys);
}

void EQelDialogScene::OnMouseMove(int, int, int) {}

bool EQelDialogScene::SaveDialogState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement element("dialog_panel_data");
    element.SetAttribute("dialog_mode", m_mode);
    return parent->InsertEndChild(element) != nullptr;
}

bool EQelDialogScene::LoadDialogState(const TiXmlElement* parent) {
    const TiXmlElement* element = parent ? parent->FirstChildElement("dialog_panel_data") : nullptr;
    if (!element)
        return false;
    // The current mode is the fallback, so an element without the attribute leaves it unchanged.
    m_mode = XmlAttributeInt(element, "dialog_mode", m_mode);
    return true;
}

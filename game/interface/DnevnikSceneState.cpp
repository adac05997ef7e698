// The diary's saved state, "dnevnik_data": the current tab, both books and the task list.
#include "game/interface/DnevnikScene.h"

#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/interface/DnevnikTabScenes.h"

#include <tinyxml.h>

bool DnevnikScene::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement data("dnevnik_data");
    data.SetAttribute("current_tab", m_currentTab);
    // The bookmarks come first: loading hands the first "tag_data" to them.
    if (m_bookmarksBook)
        m_bookmarksBook->SaveState(&data);
    if (m_historyBook)
        m_historyBook->SaveState(&data);
    m_tasker.SaveState(&data);
    return parent->InsertEndChild(data) != nullptr;
}

bool DnevnikScene::LoadState(const TiXmlElement* parent) {
    const TiXmlElement* data = parent ? parent->FirstChildElement("dnevnik_data") : nullptr;
    if (!data)
        return false;
    const int tab = XmlAttributeInt(data, "current_tab", m_currentTab);
    if (tab < kDiaryTabHistory || tab > kDiaryTabBookmarks) {
        engine::LogWarning("saved diary: \"current_tab\" %d (line %d) is none of 0, 1, 2; read as 1", tab, data->Row());
        m_currentTab = kDiaryTabTasks;
    } else {
        m_currentTab = tab;
    }
    const TiXmlElement* first = data->FirstChildElement("tag_data");
    if (m_bookmarksBook)
        m_bookmarksBook->LoadState(first);
    // Without a second "tag_data" the history book keeps what it has.
    const TiXmlElement* second = first ? first->NextSiblingElement("tag_data") : nullptr;
    if (m_historyBook && second)
        m_historyBook->LoadState(second);
    m_tasker.LoadState(data);
    return true;
}

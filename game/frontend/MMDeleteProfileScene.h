#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

// The delete confirmation, showing the name of the profile to be deleted.
class CMMDeleteProfileScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kNo = 0, kYes = 1 };

    CMMDeleteProfileScene() = default;
    ~CMMDeleteProfileScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    // No int message is answered, not even the hover query: no hover sound here.
    int HandleMessage(int, int) override { return -1; }
    int QueryHover(int, int) override { return -1; }
    void SetProfileName(const std::u16string& name) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    const std::u16string& GetName() const { return m_name; }
    EFont* GetNameFont() const { return m_nameFont; }
    PointF GetOffset() const { return m_offset; }

private:
    std::u16string m_name;
    EFont* m_nameFont = nullptr;
    PointF m_namePosition;
    PointF m_offset;
    std::uint32_t m_nameColour = 0;
};

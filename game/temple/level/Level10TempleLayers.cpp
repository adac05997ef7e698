/*
 * Places the level's particles, swirls and hidden items between the layers of the base drawing.
 * Each hook is called at its own depth and picks by current screen or contact object what belongs
 * there. The emitter arrays are shared by several rooms, so the screen checks keep one room's
 * effects out of another. Moving a draw call to another hook changes what covers it.
 */
#include "engine/scene/AdditivePass.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

void CLevel10_Temple::DrawOverScreen(const SpriteHolder& holder) {
    if (IsCurrentScreen(u"id_room")) {
        for (CSphereSwirl& swirl : m_sphereSwirls)
            swirl.Render(holder);
        DrawObject(holder, m_gadgetSparkle);
    }
    if (IsCurrentScreen(u"id_room5")) {
        for (const int sparkle : m_hintSparkles)
            DrawObject(holder, sparkle);
    }
    // The statuette in the hand lies over everything of the screen.
    if (m_draggedStatuette != -1)
        DrawObject(holder, m_draggedStatuette);
}

void CLevel10_Temple::DrawBeforePanel(const SpriteHolder& holder) {
    if (IsCurrentScreen(u"id_room")) {
        for (const int handle : {m_electricEmitters[0], m_electricEmitters[1], m_smokeEmitters[0], m_smokeEmitters[1],
                                 m_sparksEmitter, m_sparksSmokeEmitter})
            DrawObject(holder, handle);
        m_teleportParticles.Render(holder);
        DrawObject(holder, m_glowEmitters[0]);
        DrawObject(holder, m_glowEmitters[1]);
        // The additive pass lasts until the end of this block, so it is opened after the ordinary
        // draws and covers only the swirl. A draw added below it would be blended additively too.
        const ScopedAdditivePass additive(holder);
        DrawObject(holder, m_novaSwirlObject);
    } else if (IsCurrentScreen(u"id_room3")) {
        // m_glowEmitters[0] is left out on purpose of depth: OnBeforeDrawContactObject draws it
        // behind spr_ani_00__2.
        for (const int handle : {m_smokeEmitters[0], m_smokeEmitters[1], m_glowEmitters[1]})
            DrawObject(holder, handle);
    } else if (IsCurrentScreen(u"id_room4")) {
        for (const int handle :
             {m_electricEmitters[0], m_smokeEmitters[0], m_smokeEmitters[1], m_glowEmitters[0], m_glowEmitters[1]})
            DrawObject(holder, handle);
        DrawTweenEffect(holder);
    }
}

void CLevel10_Temple::DrawBeforeGudget(const SpriteHolder& holder) {
    // In id_room the tween effect belongs at this depth, while the red room draws it in
    // DrawBeforePanel; drawing it in both hooks for one room would show it twice.
    if (IsCurrentScreen(u"id_room"))
        DrawTweenEffect(holder);
}

// What is drawn here comes just before the named contact object and so lies behind it. An id
// without an entry draws nothing.
void CLevel10_Temple::OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    if (id == u"spr_ani_00__2") {
        DrawObject(holder, m_glowEmitters[0]);
    } else if (id == u"cobj_29") {
        m_portalDistortion.Render(holder);
    } else if (id == u"im_06_1__1") {
        m_greenFires[0].Render(holder);
    } else if (id == u"im_06_2__1") {
        m_greenFires[1].Render(holder);
    } else if (id == u"im_00__4") {
        m_greenFires[2].Render(holder);
    } else if (id == u"im_00__4_1") {
        m_greenFires[3].Render(holder);
    } else if (id == u"cobj_16__3") {
        m_redRoomSpheres[0].Render(holder);
        DrawObject(holder, m_extraSparkles[0]);
    } else if (id == u"cobj_17__3") {
        m_redRoomSpheres[1].Render(holder);
        DrawObject(holder, m_extraSparkles[1]);
    } else if (id == u"cobj_control_center") {
        m_novaStar.Render(holder);
        m_gongLightning.Render(holder);
    }
    // The second statue holds the two keys: they show only here, behind its pictures.
    if (Event(u"statuya2_state") != 2)
        return;
    // Each of two statue pictures has one key behind it: im_02__1 hides kit_01__1 and im_05__1
    // hides kit_02__1.
    const char16_t* key = id == u"im_02__1" ? u"kit_01__1" : id == u"im_05__1" ? u"kit_02__1" : nullptr;
    if (!key)
        return;
    CScreenItem* item = FindItemById(key, 1, false);
    if (!item || item->state != CScreenItem::kStateActive)
        return;
    // The key is made visible for this one draw and hidden again at once. Left visible, it could
    // also be drawn by the usual item pass, in front of the statue.
    SetObjectParam(item->object, kObjVisible, 1, 0);
    DrawObject(holder, item->object);
    SetObjectParam(item->object, kObjVisible, 0, 0);
}

void CLevel10_Temple::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (!contactId || *contactId != u"cobj_49__2")
        return;
    CScreenItem* ring = FindItemById(u"kit_00__2", 1, false);
    // Drawn after the contact object, the ring lies in front of it, and only while it can be
    // taken.
    if (ring && ring->IsTakeable(&GetEventStore()))
        DrawObject(holder, ring->object);
}

/*
 * Supplies the default input handlers of a scene object: button presses and releases answer -1, so
 * nothing is taken, and moves and keys do nothing.
 */
#include "engine/scene/AbstractObject.h"

int EAbstractObject::OnLButtonDown(int, int, int) {
    return -1;
}

int EAbstractObject::OnRButtonDown(int, int, int) {
    return -1;
}

int EAbstractObject::OnLButtonDown2(int, int, int) {
    return -1;
}

int EAbstractObject::OnLButtonUp(int, int, int) {
    return -1;
}

void EAbstractObject::OnMouseMove(int, int, int) {}

void EAbstractObject::OnKeyDown(int, int) {}

void EAbstractObject::OnKeyUp(int, int) {}

void EAbstractObject::OnChar(int, int) {}

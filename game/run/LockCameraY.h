/*
 * Holds position[1] at m_ZPosition, overriding the height the Body stage produced.
 */
#pragma once
#include "game/run/LockCamera.h"

class LockCameraY : public LockCamera<1> {
    ENG_COMPONENT(LockCameraY)
};

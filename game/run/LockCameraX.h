/*
 * Holds position[0] at m_ZPosition, 10 by default, once Body has run.
 */
#pragma once
#include "game/run/LockCamera.h"

class LockCameraX : public LockCamera<0> {
    ENG_COMPONENT(LockCameraX)
};

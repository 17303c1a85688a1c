/*
 * Loads kNextScene as soon as the component starts; the same step is registered as an operation.
 */
#include "game/services/account/MyLoginScene.h"

#include "engine/core/Engine.h"

MyLoginScene::MyLoginScene() { operations().add("LoadInitial", this, &MyLoginScene::LoadInitial); }

void MyLoginScene::start() { LoadInitial(); }

void MyLoginScene::LoadInitial() { engine().scenes().load(kNextScene); }

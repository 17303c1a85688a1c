#include "game/services/account/MyLoginScene.h"

#include "engine/core/Engine.h"
#include "game/SceneIndex.h"

MyLoginScene::MyLoginScene() { ENG_OP(operations(), LoadInitial); }

void MyLoginScene::start() { LoadInitial(); }

void MyLoginScene::LoadInitial() { engine().scenes().load(SceneIndex::kInitial.name); }

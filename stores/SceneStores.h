#pragma once
// Installs the scene memory layer into the memory model: the scene memory
// as library 0, the global paste object and its filter (model/Seams.h), and
// the scene auto mode calls of the setup rules (free ratio, copying and
// freeing the shadows). Call once at start-up, before any memory root
// creates its stores.

void mem_InstallSceneStores();

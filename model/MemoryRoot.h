#pragma once
// The stores of the memory root: the eleven libraries, the channel copy and
// global paste objects and the twelve collections, and the power-on reset
// that brings the whole memory, libraries included, to factory state.
// CMixerMemory calls these from Initialize, PowerOnReset and its destructor.

class CMixerMemory;

// Creates and initialises the libraries (library 0 through the scene memory
// seam, given the scene base), the channel copy and global paste objects and
// the collections, then marks library 0's parameters with mask 25. Any stores
// created before are destroyed first.
void mem_CreateStores(CMixerMemory& root);
// Destroys what mem_CreateStores created; the table slots become null.
void mem_DestroyStores(CMixerMemory& root);
// Factory state of the whole memory.
void mem_PowerOnReset(CMixerMemory& root);

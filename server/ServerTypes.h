#pragma once
// Small shared types of the parameter server and its bound objects.
#include <QtGlobal>

typedef unsigned char UINT8;
typedef quint32 UInt32;

// Memory kinds of the wire and binding addresses: 1 scene, 2 patch, 3 setup,
// 4 backup, 5 editor window.
enum { kServerNumElements = 416 };

// The editor's sound mode (preference 12): 0 stereo, 1 surround.
enum ESoundSelector { eSoundStereo = 0, eSoundSurround = 1 };

#pragma once
// Small shared types of the parameter server and its bound objects.
#include <QMetaType>
#include <QtGlobal>

typedef unsigned char UINT8;
typedef quint32 UInt32;

// The editor's sound mode (preference 12): 0 stereo, 1 surround.
enum ESoundSelector { eSoundStereo = 0, eSoundSurround = 1 };
Q_DECLARE_METATYPE(ESoundSelector)

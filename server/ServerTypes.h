#pragma once
// Small shared types of the parameter server and its bound objects.
#include <QtGlobal>

typedef unsigned char UINT8;
typedef quint32 UInt32;

#pragma once
// Factory values that differ per channel or are not the plain parameter
// default (mem_SetDefault, run by every power-on reset), and the starting
// state of the values the console does not keep (mem_ProcessInitially, run
// once when the memory root is initialised).

#include <string>

#include "model/Element.h"

void mem_SetDefault(ElementTable table);
void mem_ProcessInitially(ElementTable table);

// The factory operation-lock code: four ASCII digits. Default "0000"; a
// setting of the application may replace it (anything that is not four
// digits is ignored).
std::string mem_OperationLockFactoryCode();
void mem_SetOperationLockFactoryCode(const std::string& code);

// The single steps.
void setDefault_Preference(ElementTable table);
void setDefault_InPortName(ElementTable table);
void setDefault_OutPortName(ElementTable table);
void setDefault_RemoteUDEF(ElementTable table);
void setDefault_RemoteUDEFBank(ElementTable table, uint32_t bank);
void setDefault_UndoTitle(ElementTable table);
void setDefault_SetupUserDefine(ElementTable table, uint32_t bank);
void setDefault_StereoOut(ElementTable table);
void setDefault_SetupRemote(ElementTable table);
void setDefault_CursorPosition(ElementTable table);
void setDefault_RemoteTarget(ElementTable table);
void setDefault_OpeLockPassword(ElementTable table);
void setDefault_SurrBusSetup(ElementTable table);
void setDefault_MidiPrgChng(ElementTable table);
void setDefault_MidiCntrlChng(ElementTable table);
void setDefault_MidiCntrlChngChannel(ElementTable table, uint32_t t);
void setDefault_StereoToMatrixPan(ElementTable table);
void setDefault_PluginUDEF(ElementTable table);
void setDefault_PluginUDEFBank(ElementTable table, uint32_t bank);
void initial_Solo(ElementTable table);
void initial_NonBackupParams(ElementTable table);
void initial_SurrMonitor(ElementTable table);
void initial_SpeakerOsc(ElementTable table);
void initial_CardFiler(ElementTable table);
void initial_TouchSense(ElementTable table);
void initial_Panel(ElementTable table);
void initial_SetDefaultElement(ElementTable table, uint32_t element);

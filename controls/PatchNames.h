#pragma once
// The names of the console's patch points (the sources a patch destination
// can hold, the channels whose insert out and the effect outputs a popup
// patches) and the two patch-conflict questions built from them. Every
// formatter names any int: a value outside its rows gives its decimal text.
#include <QString>

class TMemAPIBasic;

namespace NS_PatchNames {

// Global element numbers of the patch elements read here.
enum : int {
  kChannelInputElement = 105,
  kChannelInsertInputElement = 106,
  kEffectInputElement = 107,
  kSlotOutputElement = 109,
  kOmniOutputElement = 110,
  kBusInsertInputElement = 111,
  kAUXInsertInputElement = 112,
  kMatrixInsertInputElement = 113,
  kStereoInsertInputElement = 114,
  kDigital2trOutElement = 116
};

// Effect port k (0-27) as effect unit and port, both from 0; false outside.
bool effectPort(int k, int& unit, int& port);

// A source held by kSlotOutput or kOmniOutput (output patch).
QString formatInsertOutName(int value);
// A source held by kDigital2trOut: the output-patch names, "CR-L"/"CR-R" from 157 on.
QString formatTwoTrackOutName(int value);
// A source held by kEffectInput.
QString formatOutputPatchName(int value);
// A source held by kChannelInput and the insert inputs (input patch).
QString formatInputPatchName(int value);
// The channel whose insert out is patched ("Illigal" outside the named ranges).
QString insertChannelName(int channel);
// Effect output index 10 x unit + output: "FX2-OUT2" for 11.
QString effectOutputName(int index);

// The insert-out question for channel's insert out patched to the chosen
// value (chosenText its choice text); selectedIndex is the popup window's
// selected index. Writes the text; true when it reports a conflict.
bool insOutPatchQuestion(QString& out, int channel, const QString& chosenText, int value,
                         int selectedIndex, const TMemAPIBasic* server);
// The insert-out question for a destination whose current source is known
// (0: none); true when it reports a conflict.
bool insOutQuestionText(QString& out, int channel, const QString& chosenText, int current,
                        const QString& currentName, int selectedIndex);
// The same for effect output index (10 x unit + output).
bool fxOutPatchQuestion(QString& out, int outputIndex, const QString& chosenText, int value,
                        int selectedIndex, const TMemAPIBasic* server);

}  // namespace NS_PatchNames

#pragma once
// MIDI thru: forwards the channel messages of an open input to open outputs,
// optionally forced onto one channel. One filter per input port, attached to
// that input; the client object sets, removes, enables, disables and
// re-channels them.

#include "midi/HostUtilities.h"

#include <QList>

namespace Orr2Host {

class ClientIUnknown;

class MIDIThroughFilter : public ComImpl<IMPEventFilter> {
 public:
  MIDIThroughFilter(ClientIUnknown* client, UInt32 outputPortId);
  ~MIDIThroughFilter() override;
  // Second construction step; the filter needs no further set-up.
  int Init_MIDIThroughFilter() { return 0; }

  HRESULT MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) override;
  HRESULT MPGetSupportedTimeFormats(_MPTIME_FORMAT* a, _MPTIME_FORMAT* b, UInt32* mask) override;
  HRESULT MPSetTimeFormat(_MPTIME_FORMAT format) override;

  // Callers hold the lock of the input the filter belongs to.
  void setOutputPortId(UInt32 portId);
  void unsetOutputPortId(UInt32 portId);
  HRESULT sendAllNoteOffMsg(UInt32 portId);

  const QList<UInt32>& outputPortIds() const { return m_outputPortIds; }
  int convertedChannel() const { return m_convertedChannel; }
  void setConvertedChannel(int channel) { m_convertedChannel = channel; }

 private:
  QList<UInt32> m_outputPortIds;
  ClientIUnknown* m_client;
  int m_convertedChannel = 0;
};

}  // namespace Orr2Host

/*
 * Moves short channel events from an input's queue to the outputs a filter lists, and keeps the
 * client object's table of filters, keyed by input port. The first output set for an input creates
 * and attaches its filter, later outputs join that filter's list, and removing the last one
 * detaches and releases it. While the input is open, changes to an existing filter's outputs or
 * channel are made under the input's filter mutex. Notes are silenced before a route or channel
 * changes, so none keeps sounding on an output that will no longer get its note-off.
 */
#include "midi/ThruFilter.h"

#include "midi/ClientObject.h"

#include <cstdlib>

namespace Orr2Host {

MIDIThroughFilter::MIDIThroughFilter(ClientIUnknown* client, UInt32 outputPortId)
    : ComImpl(nullptr, &queryOwnInterface<MIDIThroughFilter, IMPEventFilter, IID_IMPEventFilter>),
      m_client(client) {
  m_outputPortIds.append(outputPortId);
}

MIDIThroughFilter::~MIDIThroughFilter() = default;

// Drains the queue until it reports no more events, a call returns something other than S_OK, or
// the event number is 0. A failed dispatch does not stop the loop; the remaining ports and events
// are still served and E_FAIL is returned at the end.
HRESULT MIDIThroughFilter::MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS*) {
  if (!queue || !m_client) return E_FAIL;
  bool success = true;
  UInt64 number = 0;
  UInt32 more = 0;
  tagMPEVENT event{};
  HRESULT r = queue->MPQGetFirstEvent(&number, &event, &more, kMPEventChannelAndLongMask);
  while (r == S_OK && number != 0) {
    if (event.type & kMPEventShortMask) {
      for (UInt32 port : m_outputPortIds) {
        // A fresh copy per port keeps the port and channel overrides out of the original event.
        tagMPEVENT copy = event;
        copy.portId = port;
        // 0 keeps the event's own channel; 1 to 16 map to 0 to 15, so a setting of 10 sends on
        // channel 9.
        if (m_convertedChannel != 0) copy.channel = UInt32(m_convertedChannel - 1);
        if (m_client->midiOutDispatch(&copy, kMPAsyncSend) != S_OK) success = false;
      }
    } else if (isLongEvent(event.type)) {
      std::free(event.longData);  // the queue's copy; long messages are not forwarded
      event.longData = nullptr;
    }
    if (!more) break;
    r = queue->MPQGetNextEvent(&number, &event, &more, kMPEventChannelAndLongMask);
    if (r == E_FAIL) break;
  }
  return success ? S_OK : E_FAIL;
}

HRESULT MIDIThroughFilter::MPGetSupportedTimeFormats(_MPTIME_FORMAT*, _MPTIME_FORMAT*, UInt32*) {
  return S_OK;
}

HRESULT MIDIThroughFilter::MPSetTimeFormat(_MPTIME_FORMAT) { return S_OK; }

void MIDIThroughFilter::setOutputPortId(UInt32 portId) { m_outputPortIds.append(portId); }

// Port 0 empties the list without sending note-offs, so callers silence the outputs first.
void MIDIThroughFilter::unsetOutputPortId(UInt32 portId) {
  if (portId == 0) {
    m_outputPortIds.clear();
    return;
  }
  for (UInt32 port : m_outputPortIds)
    if (port == portId) sendAllNoteOffMsg(port);
  m_outputPortIds.removeAll(portId);
}

// Sends controller 123 with value 0 (all notes off) on all 16 channels of one port, or of the
// listed ports when portId is 0. Two listed ports get 32 messages.
HRESULT MIDIThroughFilter::sendAllNoteOffMsg(UInt32 portId) {
  if (!m_client) return E_FAIL;
  bool failed = false;
  auto sendTo = [&](UInt32 port) {
    for (UInt32 channel = 0; channel < 16; ++channel) {
      tagMPEVENT event{};
      event.type = kMPEventControlChange;
      event.portId = port;
      event.channel = channel;
      event.shortData[0] = 123;
      event.shortData[1] = 0;
      if (m_client->midiOutDispatch(&event, kMPAsyncSend) != S_OK) failed = true;
    }
  };
  if (portId != 0)
    sendTo(portId);
  else
    for (UInt32 port : QList<UInt32>(m_outputPortIds)) sendTo(port);
  return failed ? E_FAIL : S_OK;
}

// --- client object's thru operations ---

bool ClientIUnknown::setMIDIThroughPort(UInt32 inPort, UInt32 outPort) {
  TAppMIDIIn* input = inputPort(inPort);
  // An input that is not open or an inactive output is refused before any filter is created.
  if (!input || !isPortActive(1, outPort)) return false;
  MIDIThroughFilter* filter = m_thruFilters.value(inPort);
  if (!filter) {
    filter = new MIDIThroughFilter(this, outPort);
    filter->Init_MIDIThroughFilter();
    m_thruFilters.insert(inPort, filter);
    input->attachEventFilter(filter);
    return true;
  }
  std::lock_guard<std::recursive_mutex> lock(input->filterMutex());
  // Setting a pair that is already set changes nothing: a second entry would
  // forward every message twice.
  if (!filter->outputPortIds().contains(outPort)) filter->setOutputPortId(outPort);
  return true;
}

bool ClientIUnknown::unsetMIDIThroughPort(UInt32 inPort, UInt32 outPort) {
  MIDIThroughFilter* filter = m_thruFilters.value(inPort);
  if (!filter) return true;
  TAppMIDIIn* input = inputPort(inPort);
  // With the input gone there is no mutex to take and nothing to detach from, so the whole filter
  // goes, whichever outPort was asked for.
  if (!input) {
    m_thruFilters.remove(inPort);
    filter->sendAllNoteOffMsg(0);
    filter->unsetOutputPortId(0);
    filter->Release();
    return true;
  }
  bool empty = false;
  {
    std::lock_guard<std::recursive_mutex> lock(input->filterMutex());
    // This silences the outputs that stay as well as the one being removed, and must run while the
    // list is still complete.
    filter->sendAllNoteOffMsg(0);
    filter->unsetOutputPortId(outPort);
    empty = filter->outputPortIds().isEmpty();
  }
  if (empty) {
    input->detachEventFilter(filter);
    m_thruFilters.remove(inPort);
    filter->Release();
  }
  return true;
}

void ClientIUnknown::enableAllMIDIThroughFilter() {
  for (auto it = m_thruFilters.cbegin(); it != m_thruFilters.cend(); ++it)
    if (TAppMIDIIn* input = inputPort(it.key())) input->attachEventFilter(it.value());
}

// Filters stay in the table while detached, so enabling them again brings back their outputs and
// channel.
void ClientIUnknown::disableAllMIDIThroughFilter() {
  for (auto it = m_thruFilters.cbegin(); it != m_thruFilters.cend(); ++it)
    if (TAppMIDIIn* input = inputPort(it.key())) {
      it.value()->sendAllNoteOffMsg(0);
      input->detachEventFilter(it.value());
    }
}

void ClientIUnknown::changeConvertedChAllMIDIThroughFilter(int channel) {
  for (auto it = m_thruFilters.cbegin(); it != m_thruFilters.cend(); ++it)
    if (TAppMIDIIn* input = inputPort(it.key())) {
      std::lock_guard<std::recursive_mutex> lock(input->filterMutex());
      it.value()->sendAllNoteOffMsg(0);
      // 0 returns to the original channels. A value outside 0 to 16 still silences the outputs but
      // leaves the setting as it was.
      if (channel >= 0 && channel <= 16) it.value()->setConvertedChannel(channel);
    }
}

}  // namespace Orr2Host

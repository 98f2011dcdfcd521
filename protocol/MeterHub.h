#pragma once
// Meters: the hub that counts which meter groups the open meter controls
// need, sends the meter requests, spreads incoming level pairs over one
// element per metered value and lets the controls redraw ten times a second.
#include <QMap>
#include <QObject>
#include <atomic>
#include <mutex>

#include "server/Observer.h"

class TMemAPI;
class QTimer;
class CSimpleNotifier;

class CMeterObserverElement : public TObserverProxy {
  Q_OBJECT
 public:
  explicit CMeterObserverElement(bool reversed);
  // One level pair (high, low) of the console.
  void activatePair(const UINT8* pair);
  bool reversed() const { return m_reversed; }
  // Level and peak as four bytes (level hi, lo, peak hi, lo), for tests.
  void snapshot(UINT8 out[4]) const;
  bool isDirty() const;
  // Shows the present level and peak again at the next update.
  void markDirty();

 public slots:
  void updateMeter();
  void resetMeter();
  void peakHoldChange(int v);
  void positionChange(int p);

 private:
  int restHigh() const { return m_reversed ? 63 : 0; }
  int restLow() const { return m_reversed ? 127 : 0; }
  mutable std::recursive_mutex m_elemMutex;
  UINT8 m_level[2];
  UINT8 m_peak[2] = {0, 0};
  UINT8 m_out[4] = {0, 0, 0, 0};
  int m_peakHold = 0;
  int m_point = 0;
  bool m_dirty = true;
  bool m_reversed;
  bool m_hasData = false;
};

class TMeterObserverProxy : public TObserverProxy {
  Q_OBJECT
 public:
  enum { kSlots = 440 };
  explicit TMeterObserverProxy(TMemAPI* server);
  ~TMeterObserverProxy() override;

  // Group key of a metered value (16 for an element outside the table).
  static quint32 groupKey(unsigned element, unsigned row, int channel);
  // Slot of a metered value (0 for an element outside the table).
  static int slotOf(unsigned element, unsigned row, int channel);

  void activate(const UINT8* message) override { activate(message, -1); }
  // A meter message with its length (-1: up to its F7).
  void activate(const UINT8* message, int length);
  // The element of a metered value, made on first use; an existing one keeps
  // its level and held peak (another control shows the same value) and only
  // shows them again.
  CMeterObserverElement* channelProxy(unsigned element, unsigned row, int channel);
  CMeterObserverElement* element(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot] : nullptr;
  }

  // Subscription of a meter control (the server's reqMeterData).
  void reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned row, int channel);
  int subscriptions() const { return m_subscriptions.load(); }
  int groupCount(quint32 key) const;

  void halt();
  void resume();
  int haltCount() const { return m_halt.load(); }
  void setState(bool on);
  bool state() const { return m_on.load(); }
  void postMeterRequest(quint32 key);
  void startMeterRequestTimer();
  QTimer* requestTimer() const { return m_requestTimer; }
  // Repetition period of the requests and display cycle (tests shorten them).
  static void setTiming(int repeatMs, int updateMs, int pointDelayMs);

 public slots:
  void postMeterRequest();
  void postMeterStopRequest();
  void handlePeakHoldChanged(int);
  void handleMeterPointChanged(int);
  void handleResetMeter();
  void changeMeterPoint();
  void updateMeter();

 signals:
  void peakHoldChanged(int);
  void inpPointChanged(int);
  void outPointChanged(int);
  void meterReset();
  void meterUpdate();

 private:
  CMeterObserverElement* createElement(unsigned element, unsigned row);
  void sendRequest(quint32 key);

  TMemAPI* m_server;
  CSimpleNotifier* m_peakHold = nullptr;
  CSimpleNotifier* m_inpPoint = nullptr;
  CSimpleNotifier* m_outPoint = nullptr;
  std::atomic<int> m_halt{0};
  CMeterObserverElement* m_slots[kSlots] = {};
  QMap<quint32, int> m_usage;
  std::atomic<bool> m_on{true};
  QTimer* m_requestTimer = nullptr;
  std::atomic<bool> m_updatePosted{false};
  std::atomic<int> m_subscriptions{0};
  // Requests, usage map, slots; taken after the server mutex (MemAPIBasic.h).
  mutable std::recursive_mutex m_requestMutex;
};

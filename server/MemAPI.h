#pragma once
// The concrete parameter server of the Tamarin console: owns the memory root,
// the automix library, the effect display and the display tables.
#include <QTimer>

#include "server/DisplayTables.h"
#include "server/MemAPIBasic.h"

class CMixerMemory;
class CElement;

class TMemAPI : public TMemAPIBasic {
  Q_OBJECT
 public:
  // The record names the shell's roles and makes the protocol and the
  // document part (server/CoreServices.h); without it the server runs alone.
  explicit TMemAPI(IMIDIPortAccessor* accessor, const CoreServices& services = CoreServices());
  ~TMemAPI() override;

  QString smartMediaFileFormatExtension() const { return QStringLiteral(".TMF"); }
  QString hostAppName() const override { return QStringLiteral("Tamarin"); }

  bool hasChannelCopyBuffer() const override;
  int copyChannel(int channel) override;
  int pasteChannel(int channel) override;

  int new_translateChannel(int serial) const override;
  int new_normalizeCh(int serial) const override;
  int new_layerPos2Channel(int layer, int position, int* type, int* index) const override;
  int new_channel2LayerPos2(int channel, int* type, int* layer) const override;
  int new_getChType(int channel, int* index) const override;
  bool meterState() const override;
  void setMeterState(bool on) override;
  void reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned parameter,
                    int channel) override;
  int translateChannel(int serial) const override;
  int normalizeCh(int serial) const override;
  int translatePairCh(int channel, bool toInterleaved, int firstBlock, int secondBlock) const;

  IAutomixLibrary* automixLibrary() const override { return m_automix; }
  void reset2defaults() override;

  double frequency() const override;
  const unsigned short* meterTable(int id, int& max) const override;
  const char* const* stringTable(int id) const override;
  int maxStringIndex(int id) const override;
  using TMemAPIBasic::stringTable;
  bool getDisplayStringForValue(int channel, int type, QString& text, QPixmap& picture, int value,
                                unsigned int flags) const override;
  bool getDisplayStringForEffectValue(int unit, int param, QString& text, QPixmap& picture,
                                      int value) const override;
  bool getDisplayStringForEffectValue(unsigned int element, unsigned int param, int channel,
                                      QString& text, QPixmap& picture, int value) const override;
  // Name of the value picture ("%03d.png") of an effect display result that marks a note or
  // image value (bits 0x20, 0x40, 0x80), or an empty text for any other result. The value is
  // limited to the position's range first, as its text would be: a value outside it (one the
  // knob still holds from the unit's previous type) names the nearest picture there is.
  static QString effectValuePictureName(int result, int value, int minimum, int maximum);
  int translateElementIndex(int kind, int index) const override;
  bool getLibBaseInfo(unsigned int element, unsigned int param,
                      NS_LookupUtility::element_s& out) const override;

  int currentChannel() const override;
  void setCurrentChannel(int serial) override;
  void nextChannel() override;
  void prevChannel() override;
  void resolveSerialChannelNumber(int serial, unsigned short& module,
                                  unsigned short& channel) const override;
  int convertChToParamChng(int kind, unsigned short module, unsigned short channel) const override;
  int convertIndexToParamChng(int kind, unsigned short entry) const override;
  bool convertChFromParamChng(int kind, unsigned short* module,
                              unsigned short* channel) const override;
  int convertIndexFromParamChng(int kind, unsigned short entry) const override;

  short FaderConvertLinearToNonLinear(short element, short unused, int position) override;
  short FaderConvertNonLinearToLinear(short element, short unused, int value) override;

  int getIndParamMin(unsigned int element, unsigned int param, int channel) const override;
  int getIndParamMax(unsigned int element, unsigned int param, int channel) const override;
  int getIndParamDefault(unsigned int element, unsigned int param, int channel) const override;
  bool getIndParamDefaultFromPreset(unsigned int element, unsigned int param, int channel,
                                    int* out) const;
  bool getIndParamAltDefault(unsigned int element, unsigned int param, int channel,
                             int* out) const override;
  int getIndParam(unsigned int element, unsigned int param, int channel,
                  unsigned char flag = 0) const override;
  int getIndParamDirectMemAPI(unsigned int element, unsigned int param, int channel,
                              unsigned char flag = 0) const override;
  int setIndParam(int element, int param, int channel, int value, unsigned int mask,
                  EPostAction post) override;
  bool getIndParamDirty(unsigned int element, unsigned int param, int channel, unsigned int mask,
                        unsigned char clear) override;
  bool getElementDirty(unsigned int element, unsigned int mask) override;
  void dirtyElements(unsigned int mask, std::vector<int>& out) override;
  void takeDirtyParams(unsigned int element, unsigned int display, unsigned int send,
                       std::vector<TDirtyParam>& out) override;
  int setIndParamAndDirty(unsigned int element, unsigned int param, int channel, int value,
                          unsigned int mask) override;
  int pairCopy(unsigned int element, unsigned int channelA, unsigned int channelB,
               unsigned char mode) override;
  int getNumElements() const override;
  int getNumParams(unsigned int element) const override;
  int getNumChannels(unsigned int element) const override;

  // Effect parameters of element 87 through the effect display.
  bool getFxParam(TFxDisplayInfo& info, unsigned element, unsigned param, int unit,
                  unsigned request) const;
  bool setFxParam(unsigned element, unsigned param, int unit, int value, unsigned mask);
  bool isHiddenFxParam(int unit, int position) const;
  // The confirmation hook before an effect change (always 1) and whether an
  // effect type needs more than this console offers for the unit (1) or not (0).
  int getFxConfirm(int a, int b, int c, int d, int* out) const;
  // The same with the name field of the effect that would be given up: 16
  // bytes, filled by the server (zeros while no rule names one).
  int getFxConfirm(int unit, int type, int type1, int type2, char name[16]) const;
  int chkHugeFxType(int unit, int type) const;

  void postParamChangeMIDImsg(int element, int param, int channel, int value) override;
  // Builds a parameter-change message into out (16 bytes at least); returns
  // its length, 0 when the element has no wire address.
  int buildParamChangeMsg(unsigned char* out, int element, int param, int channel, int value) const;

  // Incoming SysEx; the message set is applied by the protocol layer.
  long read(int length, const void* bytes) override;

  // The console protocol (protocol/SysExProtocol.h): online state, library
  // functions, bulk transfer, synchronisation, meters and time code; null
  // when the record made none.
  IServerProtocol* protocol() const { return m_protocol; }
  void setConsolePresent(bool present) { m_consolePresent.store(present); }
  void broadcastOnlineStateTransition() override;

  int internalLayer() const { return m_internalLayer.load(); }
  CMixerMemory* memory() const { return m_memory; }
  QTimer* resyncTimer() const { return m_resyncTimer; }

 public slots:
  void setInternalLayer(int layer) override { m_internalLayer.store(layer); }
  // Runs the newest queued selective re-synchronisation (protocol layer).
  void externStoreProcess();

 protected:
  // Power-on reset of the model and the objects that follow it; run by the
  // constructor and by reset2defaults.
  void resetModel();
  CElement* elementAt(unsigned element) const;
  // Whether the record's graphic-EQ units hold this value: a unit's
  // parameter of element 86, or the selected unit.
  bool graphicEqValue(unsigned element, unsigned param, int channel) const;
  // An edit of such a value: limited, checked by the element's rule, stored,
  // its observers alerted; nothing is sent.
  int setGraphicEqParam(unsigned element, unsigned param, int channel, int value,
                        unsigned int mask);
  int fxPosition(unsigned element, unsigned param, int unit) const;

  CMixerMemory* m_memory = nullptr;
  IAutomixLibrary* m_automix = nullptr;
  IEffectDisplay* m_fxDisplay = nullptr;
  TDisplayTables m_tables;
  QTimer* m_resyncTimer = nullptr;
  std::atomic<int> m_internalLayer{0};
  IServerProtocol* m_protocol = nullptr;
};

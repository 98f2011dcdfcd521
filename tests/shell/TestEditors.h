#pragma once
// Test editors for the window manager: small widgets that behave as the
// tabled window classes do towards it (the real windows come with their own
// groups), registered into a manager's factory table by registerTestEditors.
#include <QLabel>
#include <QMdiArea>
#include <QVariant>
#include <QWidget>

#include "server/MemProxy.h"
#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"

class TMemAPIBasic;
class TEditorWindowFactories;
class TWindowManager;

// A stand-in of the bound controls' hidden server widget: the window manager
// finds it by its class name and marks a pinned view through its "pinned"
// property and its setConnectionState(bool) slot. (The shell's tests never
// link the bound controls.)
class CHardwareWidget : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(bool pinned READ pinned WRITE setPinned)
 public:
  explicit CHardwareWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HARDWARE"));
    hide();
  }
  bool pinned() const { return m_pinned; }
  void setPinned(bool on) { m_pinned = on; }
  // Only the first server counts; a pinned widget keeps the channel given.
  void assignServer(TMemAPIBasic* server, int strip) override {
    if (m_bound) return;
    m_bound = server;
    if (m_pinned) channel = strip;
  }
  void connectMemAPI() override {}
  void process(const UINT8*, int, UInt32) override {}
  bool connected = true;
  int channel = -1;

 public slots:
  void setConnectionState(bool on) { connected = on; }

 private:
  bool m_pinned = false;
  TMemAPIBasic* m_bound = nullptr;
};

// Common base: counts the after-open calls and the bindings.
class TestEditor : public QWidget, public IPostInitialize {
  Q_OBJECT
 public:
  TestEditor(QWidget* parent, const QString& title, QSize size, bool fixed);
  void postInitialize(TMemAPIBasic& server) override;
  int postInitCalls = 0;
  int effectChangedCalls = 0;
  int autoZoomCalls = 0;
  int changeTabCalls = 0;
  int initTabsCalls = 0;
  TMemAPIBasic* server = nullptr;
  CHardwareWidget* hardware;
  QLabel* label;
};

// Library window (identifiers 1-10): tab 0-7, private value = the tab.
class TestLibrary : public TestEditor, public ILibraryWindow, public IPersistPrivateData {
  Q_OBJECT
 public:
  explicit TestLibrary(QWidget* parent);
  void updateList() override { ++listUpdates; }
  void changeTab(int tab);
  void ppd_save(QVariant& value) override { value = tab; }
  void ppd_load(const QVariant& value) override;
  int tab = 0;
  int listUpdates = 0;
};

// An effect editor bound to the server's selected (or pinned) unit.
class TestEffectEditor : public TestEditor, public IPersistPrivateData {
  Q_OBJECT
  Q_PROPERTY(QVariant effectUnitId READ effectUnitId)
 public:
  TestEffectEditor(QWidget* parent, const QString& title, bool fixed);
  void postInitialize(TMemAPIBasic& server) override;
  QVariant effectUnitId() const { return QVariant(unit); }
  void ppd_save(QVariant& value) override { value = menuStatus; }
  void ppd_load(const QVariant& value) override;
  int unit = 0;
  int menuStatus = 0;
};

class TestTapeDeck : public TestEffectEditor {
  Q_OBJECT
 public:
  explicit TestTapeDeck(QWidget* parent)
      : TestEffectEditor(parent, QStringLiteral("Tape Deck"), true) {}
};
class TestVeq : public TestEffectEditor {
  Q_OBJECT
 public:
  explicit TestVeq(QWidget* parent)
      : TestEffectEditor(parent, QStringLiteral("Vintage EQ"), true) {}
};
class TestHallReverb : public TestEffectEditor {
  Q_OBJECT
 public:
  explicit TestHallReverb(QWidget* parent)
      : TestEffectEditor(parent, QStringLiteral("Hall Reverb"), false) {}
};

// The generic effect editor: answers its unit only as a slave window.
class TestGenericEditor : public TestEditor {
  Q_OBJECT
  Q_PROPERTY(QVariant effectUnitId READ effectUnitId)
 public:
  explicit TestGenericEditor(QWidget* parent);
  QVariant effectUnitId() const { return slave ? QVariant(unit) : QVariant(); }
  bool slave = false;
  int unit = 0;
  int unitChanges = 0;
};

// The mixer layer window: a resizable window with a slave mark and a layer.
class TestMixer : public TestEditor, public IMixerLayerWindow, public IPersistPrivateData {
  Q_OBJECT
  Q_PROPERTY(QVariant layerId READ layerId)
 public:
  explicit TestMixer(QWidget* parent);
  int layer() const override { return m_layer; }
  void setLayerFromMenu(QAction*) override {}
  QVariant layerId() const { return slave ? QVariant(m_layer) : QVariant(); }
  void setLayer(int layer);
  void ppd_save(QVariant& value) override;
  void ppd_load(const QVariant& value) override;
  bool slave = false;
  unsigned sectionState = 0;
  int m_layer = 0;

 signals:
  void layerChanged(int layer);
};

// The Selected Channel window: answers its channel while pinned.
class TestSelectedChannel : public TestEditor {
  Q_OBJECT
  Q_PROPERTY(QVariant channelId READ channelId)
 public:
  explicit TestSelectedChannel(QWidget* parent);
  void postInitialize(TMemAPIBasic& server) override;
  QVariant channelId() const;
};

// Plain windows of their own class each.
class TestStereo : public TestEditor {
  Q_OBJECT
 public:
  explicit TestStereo(QWidget* parent)
      : TestEditor(parent, QStringLiteral("Master"), {300, 500}, true) {}
};
class TestPatch : public TestEditor {
  Q_OBJECT
 public:
  explicit TestPatch(QWidget* parent)
      : TestEditor(parent, QStringLiteral("Patch"), {600, 400}, false) {}
};
class TestSurround : public TestEditor {
  Q_OBJECT
 public:
  explicit TestSurround(QWidget* parent)
      : TestEditor(parent, QStringLiteral("Surround"), {400, 300}, true) {}
};
class TestMeter : public TestEditor {
  Q_OBJECT
 public:
  explicit TestMeter(QWidget* parent)
      : TestEditor(parent, QStringLiteral("Meter"), {500, 300}, false) {}
};

// Identifiers registered by registerTestEditors: 1-10 Library, 11 generic,
// 12 tape deck, 13 vintage EQ (fixed size), 18 hall reverb, 22 master, 23 mixer,
// 24 Selected Channel, 25 patch, 26 surround, 29 meter.
void registerTestWindows(TEditorWindowFactories& factories);
void registerTestEditors(TWindowManager& manager);

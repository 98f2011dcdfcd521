#include "tests/shell/TestEditors.h"

#include <QVBoxLayout>

#include "server/MemAPIBasic.h"
#include "shell/windows/PersistValues.h"
#include "shell/windows/WindowManager.h"

TestEditor::TestEditor(QWidget* parent, const QString& title, QSize size, bool fixed)
    : QWidget(parent), hardware(new CHardwareWidget(this)), label(new QLabel(title, this)) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  QFont f = label->font();
  f.setPointSize(8);
  label->setFont(f);
  resize(size);
  if (fixed)
    setFixedSize(size);
  else
    setMinimumSize(size / 2);
}

void TestEditor::postInitialize(TMemAPIBasic& s) {
  server = &s;
  ++postInitCalls;
}

TestLibrary::TestLibrary(QWidget* parent)
    : TestEditor(parent, QStringLiteral("Library"), {500, 400}, false) {}

void TestLibrary::changeTab(int t) {
  ++changeTabCalls;
  tab = t;
}

void TestLibrary::ppd_load(const QVariant& value) {
  int t = 0;
  if (NS_PersistValues::checkedInt(value, 0, NS_PersistValues::kLastLibraryTab, &t)) changeTab(t);
}

TestEffectEditor::TestEffectEditor(QWidget* parent, const QString& title, bool fixed)
    : TestEditor(parent, title, {420, 260}, fixed) {}

void TestEffectEditor::postInitialize(TMemAPIBasic& s) {
  TestEditor::postInitialize(s);
  unit = s.selectedEffectUnit();
}

void TestEffectEditor::ppd_load(const QVariant& value) {
  int v = 0;
  if (NS_PersistValues::checkedInt(value, 0, 1, &v)) menuStatus = v;
}

TestGenericEditor::TestGenericEditor(QWidget* parent)
    : TestEditor(parent, QStringLiteral("Effect Editor"), {520, 300}, true) {}

TestMixer::TestMixer(QWidget* parent)
    : TestEditor(parent, QStringLiteral("Layer"), {700, 500}, false) {}

void TestMixer::setLayer(int layer) {
  m_layer = layer;
  emit layerChanged(layer);
}

void TestMixer::ppd_save(QVariant& value) {
  value = NS_PersistValues::makeMixerValue(sectionState, m_layer);
}

void TestMixer::ppd_load(const QVariant& value) {
  unsigned state = 0;
  int layer = 0;
  if (!NS_PersistValues::mixerValue(value, &state, &layer)) return;
  sectionState = state;
  if (layer != m_layer) setLayer(layer);
}

TestSelectedChannel::TestSelectedChannel(QWidget* parent)
    : TestEditor(parent, QStringLiteral("Selected Channel"), {500, 450}, true) {}

void TestSelectedChannel::postInitialize(TMemAPIBasic& s) { TestEditor::postInitialize(s); }

QVariant TestSelectedChannel::channelId() const {
  return hardware->pinned() ? QVariant(hardware->channel) : QVariant();
}

namespace {
template <typename T, typename... A>
TEditorWindowEntry plainEntry(A... args) {
  TEditorWindowEntry e;
  e.windowClass = &T::staticMetaObject;
  e.create = [args...](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    auto* w = new T(parent, args...);
    w->setWindowFlags(w->windowFlags() | flags);
    return w;
  };
  return e;
}
}  // namespace

void registerTestEditors(TWindowManager& manager) {
  TEditorWindowFactories& f = manager.factories();

  TEditorWindowEntry library = plainEntry<TestLibrary>();
  library.changeTab = [](QWidget* w, int tab) { static_cast<TestLibrary*>(w)->changeTab(tab); };
  f.registerLibrary(library);

  TEditorWindowEntry generic = plainEntry<TestGenericEditor>();
  generic.setSlaveWindow = [](QWidget* w, bool on) {
    static_cast<TestGenericEditor*>(w)->slave = on;
  };
  generic.handleUnitChange = [](QWidget* w, int unit) {
    auto* g = static_cast<TestGenericEditor*>(w);
    g->unit = unit;
    ++g->unitChanges;
  };
  f.registerEditor(11, generic);

  auto effect = [](TEditorWindowEntry e) {
    e.effectChanged = [](QWidget* w) { ++static_cast<TestEditor*>(w)->effectChangedCalls; };
    e.openingAutoZoom = [](QWidget* w) { ++static_cast<TestEditor*>(w)->autoZoomCalls; };
    return e;
  };
  f.registerEditor(12, effect(plainEntry<TestTapeDeck>()));
  f.registerEditor(13, effect(plainEntry<TestVeq>()));
  f.registerEditor(18, effect(plainEntry<TestHallReverb>()));

  f.registerEditor(22, plainEntry<TestStereo>());

  TEditorWindowEntry mixer = plainEntry<TestMixer>();
  mixer.setSlave = [](QWidget* w, bool on) { static_cast<TestMixer*>(w)->slave = on; };
  mixer.isSlave = [](QWidget* w) { return static_cast<TestMixer*>(w)->slave; };
  mixer.layer = [](QWidget* w) { return static_cast<TestMixer*>(w)->layer(); };
  mixer.setLayer = [](QWidget* w, int layer) { static_cast<TestMixer*>(w)->setLayer(layer); };
  f.registerEditor(23, mixer);

  f.registerEditor(24, plainEntry<TestSelectedChannel>());

  TEditorWindowEntry patch = plainEntry<TestPatch>();
  patch.initTabs = [](QWidget* w, int) { ++static_cast<TestEditor*>(w)->initTabsCalls; };
  f.registerEditor(25, patch);
  f.registerEditor(26, plainEntry<TestSurround>());
  f.registerEditor(29, plainEntry<TestMeter>());
}

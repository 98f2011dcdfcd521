/*
 * Small editor windows that count or store what the window manager tells them, for tests to read.
 * They share TestEditor as base, and some of them save or restore state through ppd_save() and
 * ppd_load(). registerTestWindows() ties each class to a window number and fills an entry with
 * callbacks; these receive a plain QWidget and cast it back, so an entry's callbacks must match
 * the class it was made from.
 */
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
  // Only the address is kept, so the server must outlive any use of it through this editor.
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
  // A value that checkedInt refuses leaves the tab alone; an accepted one also raises
  // changeTabCalls.
  if (NS_PersistValues::checkedInt(value, 0, NS_PersistValues::kLastLibraryTab, &t)) changeTab(t);
}

TestEffectEditor::TestEffectEditor(QWidget* parent, const QString& title, bool fixed)
    : TestEditor(parent, title, {420, 260}, fixed) {}

void TestEffectEditor::postInitialize(TMemAPIBasic& s) {
  TestEditor::postInitialize(s);
  // The unit is read once, at this moment; a later change of selection does not alter it here.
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

// Emits even when the layer is unchanged, which is why ppd_load() compares first.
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
  // Set before the layer, so that receivers of layerChanged already find the restored section
  // state.
  sectionState = state;
  if (layer != m_layer) setLayer(layer);
}

TestSelectedChannel::TestSelectedChannel(QWidget* parent)
    : TestEditor(parent, QStringLiteral("Selected Channel"), {500, 450}, true) {}

void TestSelectedChannel::postInitialize(TMemAPIBasic& s) { TestEditor::postInitialize(s); }

QVariant TestSelectedChannel::channelId() const {
  // Unpinned gives an invalid variant, which keeps it apart from a pinned channel 0.
  return hardware->pinned() ? QVariant(hardware->channel) : QVariant();
}

// Registered as a window group registers its windows.
void registerTestWindows(TEditorWindowFactories& f) {
  using NS_EditorWindowEntry::call;
  using NS_EditorWindowEntry::of;

  // The window numbers used below agree with the ids RecordingEditorWindows records, such as 23
  // for the mixer and 25 for the patch editor.
  TEditorWindowEntry library = of<TestLibrary>();
  library.changeTab = call(&TestLibrary::changeTab);
  f.registerLibrary(library);

  TEditorWindowEntry generic = of<TestGenericEditor>();
  generic.setSlaveWindow = [](QWidget* w, bool on) {
    static_cast<TestGenericEditor*>(w)->slave = on;
  };
  generic.handleUnitChange = [](QWidget* w, int unit) {
    auto* g = static_cast<TestGenericEditor*>(w);
    g->unit = unit;
    ++g->unitChanges;
  };
  f.registerEditor(11, generic);

  // Takes the entry by value and returns the altered copy. The casts go to the common base
  // TestEditor, so one helper serves all three effect editors.
  auto effect = [](TEditorWindowEntry e) {
    e.effectChanged = [](QWidget* w) { ++static_cast<TestEditor*>(w)->effectChangedCalls; };
    e.openingAutoZoom = [](QWidget* w) { ++static_cast<TestEditor*>(w)->autoZoomCalls; };
    return e;
  };
  f.registerEditor(12, effect(of<TestTapeDeck>()));
  f.registerEditor(13, effect(of<TestVeq>()));
  f.registerEditor(18, effect(of<TestHallReverb>()));

  f.registerEditor(22, of<TestStereo>());

  TEditorWindowEntry mixer = of<TestMixer>();
  mixer.setSlave = [](QWidget* w, bool on) { static_cast<TestMixer*>(w)->slave = on; };
  mixer.isSlave = [](QWidget* w) { return static_cast<TestMixer*>(w)->slave; };
  mixer.layer = call(&TestMixer::layer);
  mixer.setLayer = call(&TestMixer::setLayer);
  f.registerEditor(23, mixer);

  f.registerEditor(24, of<TestSelectedChannel>());

  TEditorWindowEntry patch = of<TestPatch>();
  // The int argument is ignored; only the number of calls is kept.
  patch.initTabs = [](QWidget* w, int) { ++static_cast<TestEditor*>(w)->initTabsCalls; };
  f.registerEditor(25, patch);
  f.registerEditor(26, of<TestSurround>());
  f.registerEditor(29, of<TestMeter>());
}

void registerTestEditors(TWindowManager& manager) { registerTestWindows(manager.factories()); }

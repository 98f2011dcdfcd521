#include "windows/patch/PatchMatrix.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSplitter>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "controls/DecorationPanel.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchMatrix.h"
#include "model/LibraryKinds.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "shell/Frame.h"
#include "shell/MessageBox.h"
#include "shell/windows/PersistValues.h"
#include "windows/patch/VireoPatchEffect.h"

namespace {

enum : int { kPairModeElement = 4, kInPatchLibrary = 7, kOutPatchLibrary = 8 };

// The pair mode of one channel block: only 1 pairs; any other value counts as 0.
int pairModeOf(const TMemAPIBasic& server, int block) {
  return server.getIndParam(kPairModeElement, 0, block) == 1 ? 1 : 0;
}

}  // namespace

PatchMatrix::PatchMatrix(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  if (name) setObjectName(QString::fromLatin1(name));
  // The stacked widget reports its index; the page-shown step takes the page.
  connect(widgetStack1, &QStackedWidget::currentChanged, this,
          [this](int index) { aboutToShowPage(widgetStack1->widget(index)); });

  connect(cDecorationPanel1, SIGNAL(signalResized()), this, SLOT(baseFrameResized()));
  setMinimumSize(kMinWidth, kMinHeight);
  cOrrTabWidget1->setTabWidth(kTabWidth);
  const QSize hint = sizeHint();
  resize(std::max(hint.width(), int(kMinWidth)), std::max(hint.height(), 642));

  m_effect = new VireoPatchEffect(page3, "patchEffect");
  m_effect->setGeometry(2, 10, 675, 422);
  connect(m_effect->open_effect_library_button, SIGNAL(clicked()), this, SLOT(doLibOpen_Effects()));

  const QColor grey(170, 170, 170);
  widgetUtl::setPaletteBackgroundColor(*this, grey);
  widgetUtl::setPaletteBackgroundColor(*cOrrTabWidget1, grey);
  for (QFrame* frame : {frame1, frame2}) {
    widgetUtl::setPaletteBackgroundColor(*frame, QColor(33, 20, 66));
    frame->setAutoFillBackground(true);
  }
  widgetUtl::setPaletteForegroundColor(*textLabel4_2, QColor(222, 223, 222));
  widgetUtl::setPaletteForegroundColor(*textLabel3_2, QColor(222, 223, 222));
  // The captions on the grey page itself in black, as the selected tab's:
  // the application's light ink would not read on it.
  for (QLabel* caption : {textLabel1_2, textLabel2_2})
    widgetUtl::setPaletteForegroundColor(*caption, Qt::black);
  placeInsertCaptions();
}

void PatchMatrix::placeInsertCaptions() {
  // The boxes and captions stand at the top of the header row; a caption is as
  // tall as down to the box text's baseline plus its own descent, so that its
  // bottom-aligned text ends on the line of the box text, which is centred in
  // its label in the box.
  const QFontMetrics box(textLabel4_2->font());
  const int baseline =
      textLabel4_2->y() + (textLabel4_2->height() - box.height()) / 2 + box.ascent();
  for (QWidget* frame : {frame1, frame2}) insertHeader->setAlignment(frame, Qt::AlignTop);
  for (QLabel* caption : {textLabel1_2, textLabel2_2}) {
    caption->setFixedHeight(baseline + QFontMetrics(caption->font()).descent());
    insertHeader->setAlignment(caption, Qt::AlignTop);
  }
}

PatchMatrix::~PatchMatrix() = default;

QList<CPatchMatrix*> PatchMatrix::matrices() const {
  return {cPatchMatrix1, cPatchMatrix2, cPatchMatrix3, cPatchMatrix4, cPatchMatrix5};
}

int PatchMatrix::notifierCount() const {
  int n = 0;
  for (const QPointer<CSimpleNotifier>& p : m_notifiers)
    if (p) ++n;
  return n;
}

void PatchMatrix::postInitialize(TMemAPIBasic& server) {
  m_server = &server;
  // A re-binding replaces the notifiers of the previous one, so that a
  // pair-mode change still runs the handler once.
  for (const QPointer<CSimpleNotifier>& p : m_notifiers) delete p.data();
  m_notifiers.clear();
  m_notifiers << CSimpleNotifier::Create(server, this, QStringLiteral("00kScenePairMode/kPairMode"),
                                         0, SLOT(handle_pairModeChange(int)));
  m_notifiers << CSimpleNotifier::Create(server, this, QStringLiteral("01kScenePairMode/kPairMode"),
                                         1, SLOT(handle_pairModeChange(int)));
  handle_pairModeChange(0);
  m_effect->postInitialize(server, this);
}

void PatchMatrix::handle_pairModeChange(int) {
  if (!m_server) return;
  const int a = pairModeOf(*m_server, 0);
  const int b = pairModeOf(*m_server, 1);
  for (CPatchMatrix* m : matrices()) m->handlePairModeChange(a, b);
}

void PatchMatrix::doLibOpen_Effects() {
  if (m_server) m_server->editor_EffectLibrary_helper(-1);
}

void PatchMatrix::doLibOpen_InputPatch() {
  if (m_server) m_server->editor_InPatchLibrary_helper(-1);
}

void PatchMatrix::doLibOpen_OutputPatch() {
  if (m_server) m_server->editor_OutPatchLibrary_helper(-1);
}

void PatchMatrix::autoSetupInput() { autoSetup(false); }

void PatchMatrix::autoSetupOutput() { autoSetup(true); }

void PatchMatrix::autoSetup(bool output) {
  // Only the full server of this console with its patch library offers it;
  // anything else is silently refused.
  auto* api = dynamic_cast<TMemAPI*>(m_server);
  if (!api || !api->memory()) return;
  CLibraryBase* library =
      api->memory()->GetLibraryTable()[output ? kOutPatchLibrary : kInPatchLibrary];
  const bool fits = output ? dynamic_cast<COutPatchLibrary*>(library) != nullptr
                           : dynamic_cast<CInPatchLibrary*>(library) != nullptr;
  if (!fits) return;

  QPointer<PatchMatrix> self(this);
  api->raiseWindowCommandHold();
  // Always asked: the patch-confirmation preference plays no part here.
  const bool yes = NS_Shell::messageBox(QMessageBox::Question, this, api->componentName(),
                                        tr("Change Patch?"), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  if (yes && self) {
    if (auto* protocol = dynamic_cast<TConsoleProtocol*>(api->protocol())) {
      if (output)
        protocol->outPatchAutoSetup();
      else
        protocol->inPatchAutoSetup();
    }
  }
  api->lowerWindowCommandHold();
  if (!self) return;
  CPatchMatrix* matrix = output ? cPatchMatrix2 : cPatchMatrix1;
  if (!matrix->hasFocus()) matrix->setFocus(Qt::OtherFocusReason);
}

void PatchMatrix::aboutToShowPage(QWidget* page) {
  if (!page) return;
  QList<CPatchMatrix*> found = page->findChildren<CPatchMatrix*>();
  // A splitter reorders its children as it adds handles: its own order
  // says which matrix comes first.
  std::stable_sort(found.begin(), found.end(), [](CPatchMatrix* a, CPatchMatrix* b) {
    auto* sa = qobject_cast<QSplitter*>(a->parentWidget());
    auto* sb = qobject_cast<QSplitter*>(b->parentWidget());
    return sa && sa == sb && sa->indexOf(a) < sa->indexOf(b);
  });
  if (!found.isEmpty()) found.first()->setFocus(Qt::OtherFocusReason);
}

void PatchMatrix::initTabs(int n) {
  if (n < 0 || n >= widgetStack1->count()) return;
  aboutToShowPage(widgetStack1->widget(n));
}

void PatchMatrix::baseFrameResized() {
  widgetStack1->resize(cOrrTabWidget1->width() - 22, cOrrTabWidget1->height() - 35);
}

bool PatchMatrix::event(QEvent* e) {
  // (The form's widgets exist once the effect page does.)
  if (e->type() == QEvent::FontChange && m_effect) placeInsertCaptions();
  if (e->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(e);
    QWidget* frame = parentWidget();
    QWidget* area = frame ? frame->parentWidget() : nullptr;
    if (change->oldState() == Qt::WindowMaximized && frame && area) {
      frame->move(0, 0);
      frame->resize(area->size());
      return true;
    }
  }
  return QWidget::event(e);
}

void PatchMatrixHelper::ppd_save(QVariant& value) {
  value = QVariant(cOrrTabWidget1->currentTab());
}

void PatchMatrixHelper::ppd_load(const QVariant& value) {
  int tab = 0;
  if (NS_PersistValues::checkedInt(value, 0, kPageCount - 1, &tab)) cOrrTabWidget1->changeTab(tab);
}

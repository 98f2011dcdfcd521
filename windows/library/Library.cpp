/*
 * Runs the window around a pair of library lists: it builds and wires the form, binds it to the
 * server, and turns tab changes and button clicks into calls on the lists. Construction leaves the
 * window without a server, and tab changes are ignored until postInitialize supplies one. A tab
 * change first lets the file list veto, then tells the strip and panels, then sets both lists up
 * from one table row. Store, Recall, Clear and Protect act on the focused list with a selection,
 * while Undo goes to the console list. The commands hold back console window commands while they
 * run.
 */
#include "windows/library/Library.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "server/MemAPIBasic.h"
#include "server/MemAPITask.h"
#include "server/Notifiers.h"
#include "server/SystemPreferences.h"
#include "shell/Fonts.h"
#include "shell/MessageBox.h"
#include "shell/windows/PersistValues.h"
#include "stores/LibraryDiskData.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryPanel.h"

// Split at the semicolons into tab titles; their order must match the rows of kTabs, since the tab
// index selects both.
const char* const Library::kTabTitles =
    "Scene;Channel;Gate;Compressor;Equalizer;Input Patch;Output Patch;Effect";

// Indexed by tab, not by kind: tab 5 shows kind 7. In each row both lists end on the same number
// although they may start apart: tab 3 numbers the file list from 37 over 92 rows and the console
// list from 1 over 128 rows, so both end at 128.
const Library::TabInfo Library::kTabs[kNumTabs] = {
    {0, 1, 99, 0, 100, true},   {1, 2, 127, 0, 129, false},  {2, 5, 124, 1, 128, false},
    {3, 37, 92, 1, 128, false}, {4, 41, 160, 1, 200, false}, {7, 1, 32, 0, 33, false},
    {8, 1, 32, 0, 33, false},   {6, 45, 84, 1, 128, false}};

namespace {
// Library disks of the store, in disk order: kind and user item count.
const int kDiskKinds[] = {0, 1, 2, 3, 4, 7, 8, 6, 5, 11};
// Matched to kDiskKinds by position, so the two arrays must keep the same length and order. The
// first eight counts equal the fileRows of kTabs; a changed row count has to be changed in both
// places.
const int kDiskCounts[] = {99, 127, 124, 92, 160, 32, 32, 84, 0, 0};
// No row of kTabs has this kind, yet the command handlers and dispProtectButton test for it.
const int kAutomixKind = 11;
const int kEffectKind = 6;
const QColor kWindowColour(170, 170, 170);
const QColor kLabelColour(222, 223, 222);

// Raises the server's open-dialog counter for its lifetime, so that window
// commands from the console wait while a library command or its box runs.
class DialogHold {
 public:
  // A null server is accepted, because notSelected can run before the window is bound; the hold
  // then does nothing.
  explicit DialogHold(TMemAPIBasic* s) : m_server(s) {
    if (m_server) m_server->raiseWindowCommandHold();
  }
  // Lowering the counter here covers the early returns in the handlers, so each raise is matched
  // by one lower.
  ~DialogHold() {
    if (m_server) m_server->lowerWindowCommandHold();
  }
  // A copy would lower the counter a second time for a single raise.
  DialogHold(const DialogHold&) = delete;
  DialogHold& operator=(const DialogHold&) = delete;

 private:
  TMemAPIBasic* m_server;
};

// The palette colour alone would not show on a child widget; autoFillBackground makes Qt paint it.
void setBackground(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// The one selected row of a list; -1 when none or several are selected.
int singleSelectedRow(const CLibraryList* list) {
  QVector<int> rows;
  CLibraryList::selectedIndices(list, rows);
  return rows.size() == 1 ? rows.first() : -1;
}
}  // namespace

// The form must exist before connectForm and init use its widgets. The name is set after setupUi
// so that the caller's name wins; a null name leaves it empty.
Library::Library(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  connectForm();
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

Library::~Library() {
  // The children go after this destructor: nothing they emit on the way
  // (focus changes, tab resets) may reach the window's slots any more.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
  if (m_server) disconnect(m_server, nullptr, this, nullptr);
}

CLibraryList* Library::fileList() const { return librarypanel_left->list(); }
CLibraryList* Library::consoleList() const { return librarypanel_right->list(); }

// Tab changes run both ways between the strip and the window. The loop ends in changeTab, which
// records the new tab before emitting and ignores a tab that is already current.
void Library::connectForm() {
  connect(cDecorationPanel1, &CDecorationPanel::mousePressed, this, &Library::mousePressed_bridge);
  for (CLibraryPanel* panel : {librarypanel_left, librarypanel_right}) {
    connect(panel, &CLibraryPanel::mousePressed, this, &Library::mousePressed_bridge);
    connect(this, &Library::mousePressedOnLibWindow, panel, &CLibraryPanel::fixTitle);
    // This connection is made before init connects the same button to btnClearClick, so the
    // panels' setItemClear runs ahead of the window's own handler on each click.
    connect(clear_button, &QAbstractButton::clicked, panel, &CLibraryPanel::setItemClear);
    connect(this, &Library::tabChanged, panel, &CLibraryPanel::changeTab);
    connect(panel, &CLibraryPanel::getFocus, this, &Library::listFocusProxy);
    // setChecked does not emit clicked, so a state reported by a panel updates the button without
    // starting btnProtectClick.
    connect(panel, &CLibraryPanel::updateProtectControl, protect_button,
            &QAbstractButton::setChecked);
  }
  connect(cOnOffButton21, &QAbstractButton::clicked, librarypanel_left,
          &CLibraryPanel::btnOpenClick);
  connect(cOnOffButton22, &QAbstractButton::clicked, librarypanel_left,
          &CLibraryPanel::btnCloseClick);
  connect(cOnOffButton23, &QAbstractButton::clicked, librarypanel_left,
          &CLibraryPanel::btnSaveClick);
  connect(cOnOffButton24, &QAbstractButton::clicked, librarypanel_left,
          &CLibraryPanel::btnSaveAsClick);
  connect(librarypanel_left, &CLibraryPanel::titleChange, this, &Library::changeFileName);
  connect(cOrrTabWidget2, &COrrTabWidget::tabChanged, librarypanel_right,
          &CLibraryPanel::changeTab);
  connect(cOrrTabWidget2, &COrrTabWidget::tabChanged, this, &Library::changeTab);
  connect(this, &Library::tabChanged, cOrrTabWidget2, &COrrTabWidget::changeTab);
}

void Library::init() {
  m_server = nullptr;
  // -1 matches no tab, so the first changeTab, even to tab 0, is not mistaken for a repeat.
  m_currentTab = -1;
  CLibraryList* file = fileList();
  CLibraryList* console = consoleList();
  file->setInternalMode(false);
  QVector<int> items;
  console->setLibFilePtr(items);
  file->setPartner(console);
  console->setPartner(file);
  cOrrTabWidget2->setTitleString(QString::fromLatin1(kTabTitles));
  // Created after the form, so that it outlives the lists that use it.
  m_store = new LibraryDiskData(int(sizeof kDiskKinds / sizeof kDiskKinds[0]), kDiskCounts,
                                kDiskKinds, this);
  file->setFileData(m_store);
  console->setFileData(m_store);
  setBackground(this, kWindowColour);
  setBackground(textLabel1_7, kLabelColour);
  setBackground(textLabel_ch, kLabelColour);
  // Dark text on the two light fields, whatever the application's palette.
  for (QWidget* w : {static_cast<QWidget*>(textLabel1_7), static_cast<QWidget*>(textLabel_ch)}) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
  }
  // The caption shares the label's parent, so placeUnitCaption can use the label's geometry
  // without converting coordinates.
  m_unitCaption = new QLabel(QStringLiteral("FX UNIT"), textLabel_ch->parentWidget());
  m_unitCaption->setObjectName(QStringLiteral("textLabel_chCaption"));
  m_unitCaption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  {
    QPalette pal = m_unitCaption->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    m_unitCaption->setPalette(pal);
  }
  // isHidden tells the label's own state; isVisible would be false here simply because the window
  // has not been shown yet.
  m_unitCaption->setVisible(!textLabel_ch->isHidden());
  textLabel_ch->installEventFilter(this);
  connect(store_button, &QAbstractButton::clicked, this, &Library::btnStoreClick);
  connect(recall_button, &QAbstractButton::clicked, this, &Library::btnRecallClick);
  connect(clear_button, &QAbstractButton::clicked, this, &Library::btnClearClick);
  connect(undo_button, &QAbstractButton::clicked, this, &Library::btnUndoClick);
  connect(protect_button, &QAbstractButton::clicked, this, &Library::btnProtectClick);
}

// The server must be stored first, because changeTab returns at once without one. For the same
// reason a tab asked for before this call is dropped and m_currentTab stays -1, which the last
// step then replaces with tab 0.
void Library::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_server = &server;
  for (CLibraryPanel* panel : {librarypanel_left, librarypanel_right}) {
    panel->setServer(m_server);
    panel->list()->setServer(m_server);
  }
  for (QWidget* w :
       {static_cast<QWidget*>(librarypanel_left), static_cast<QWidget*>(librarypanel_right),
        static_cast<QWidget*>(textLabel1_7), static_cast<QWidget*>(m_unitCaption)}) {
    QFont f = w->font();
    f.setFamily(QStringLiteral("Orrery Dot Font 3"));
    EditorFonts::setFormSize(f, 10);
    w->setFont(f);
  }
  // Fills the label with the current unit at once; the notifier created next calls the same slot
  // for later changes.
  handle_unitChange(server.getIndParam(266, 5, 0));
  m_unitNotifier =
      CSimpleNotifier::Create(server, this, QStringLiteral("00kBackupKeySelect/kKeySelectEffUnit"),
                              0, SLOT(handle_unitChange(int)));
  showStoreRecallButton();
  connect(&server, &TMemAPIBasic::onlineStateChanged, this, &Library::onlineChanged);
  watchMainWindow();
  // A window opened without a tab (graphic EQ and automix identifiers)
  // still shows a library: the first tab.
  if (m_currentTab < 0) changeTab(0);
}

// Units count from zero in the parameter and from one on screen: 0 shows as "1".
void Library::handle_unitChange(int unit) { textLabel_ch->setText(QString::number(unit + 1)); }

void Library::changeFileName(QString& name) { textLabel1_7->setText(QLatin1Char(' ') + name); }

void Library::mousePressed_bridge() { emit mousePressedOnLibWindow(); }

void Library::showStoreRecallButton() {
  cDecorationPanel1->setStoreSwVisible(true);
  store_button->show();
  recall_button->show();
}

void Library::hideStoreRecallButton() {
  cDecorationPanel1->setStoreSwVisible(false);
  store_button->hide();
  recall_button->hide();
}

// For kinds 0 and 11 a missing focus leaves the button as it was rather than hiding it; other
// kinds hide it whatever the focus.
void Library::dispProtectButton(bool focus, int kind) {
  if (kind != 0 && kind != kAutomixKind)
    protect_button->hide();
  else if (focus)
    protect_button->show();
}

// True means the caller must give up its tab change or close.
bool Library::checkForFileAbort(bool insist) { return fileList()->checkForFileAbort(insist); }

bool Library::isHasFocusSelect(CLibraryPanel** panel, CLibraryList** list) {
  // Both results are cleared first, so a caller that gets false holds null pointers, not stale
  // ones. Either argument may be null if it is not wanted.
  if (panel) *panel = nullptr;
  if (list) *list = nullptr;
  if (!librarypanel_left || !librarypanel_right) return false;
  for (CLibraryPanel* p : {librarypanel_left, librarypanel_right}) {
    CLibraryList* l = p->list();
    if (l && l->hasFocus() && l->numSelected() > 0) {
      if (panel) *panel = p;
      if (list) *list = l;
      return true;
    }
  }
  return false;
}

bool Library::listHasFocus() const { return fileList()->hasFocus() || consoleList()->hasFocus(); }

void Library::updateList() {
  fileList()->viewport()->update();
  consoleList()->viewport()->update();
  librarypanel_left->reloadProtectStatus();
  librarypanel_right->reloadProtectStatus();
}

// The order matters: the lists close while they can still reach the store, then drop their
// pointers, and only then is the store deleted. Deleting it also takes it off the window's
// children, so the window's destructor does not delete it again.
void Library::destroy() {
  fileList()->thisWindowClose();
  consoleList()->thisWindowClose();
  fileList()->setFileData(nullptr);
  consoleList()->setFileData(nullptr);
  delete m_store;
  m_store = nullptr;
}

// ---------------------------------------------------------------- tabs

void Library::changeTab(int t) {
  // Besides ending the signal loop with the strip, this keeps an index outside 0 to 7 from
  // reaching kTabs.
  if (!m_server || t == m_currentTab || t < 0 || t >= kNumTabs) return;
  if (checkForFileAbort(false)) {
    // The strip and the right panel may already have moved to the refused tab; announcing the old
    // one again brings them back.
    emit tabChanged(m_currentTab);
    return;
  }
  // Set before the signal, because the strip may answer it by calling this slot again with the
  // same tab.
  m_currentTab = t;
  emit tabChanged(t);
  // Hidden for each change and shown again only on the last tab, the effect kind; the event filter
  // makes the caption follow.
  textLabel_ch->hide();
  {
    const TabInfo& tab = kTabs[t];
    librarypanel_left->setIndexOrigin(tab.fileOrigin);
    librarypanel_left->setRowNumber(tab.fileRows);
    librarypanel_left->setProtectShow(tab.protectAndLinks);
    librarypanel_left->setPatchLinkShow(tab.protectAndLinks);
    fileList()->setLibTitles(tab.kind);
    librarypanel_right->setIndexOrigin(tab.consoleOrigin);
    librarypanel_right->setRowNumber(tab.consoleRows);
    librarypanel_right->setProtectShow(tab.protectAndLinks);
    librarypanel_right->setPatchLinkShow(tab.protectAndLinks);
    consoleList()->setLibTitles(tab.kind);
    if (t == kNumTabs - 1) textLabel_ch->show();
  }
  // Shown first because dispProtectButton does not show it without focus; that call then hides it
  // for kinds that do not use it.
  protect_button->show();
  const bool focus = listHasFocus();
  const int kind = consoleList()->libraryKind();
  dispStoreRecallButton(focus, kind, m_server->onlineSwitch() && m_server->consolePresent());
  dispProtectButton(focus, kind);
}

// ------------------------------------------------------------- commands

void Library::refocus() {
  CLibraryList* file = fileList();
  CLibraryList* console = consoleList();
  // Focus goes to the other list and back, so both lists see a focus change and the one that had
  // it keeps it. If neither had it, the file list ends up with it.
  if (console->hasFocus()) {
    file->setFocus(Qt::OtherFocusReason);
    console->setFocus(Qt::OtherFocusReason);
  } else {
    console->setFocus(Qt::OtherFocusReason);
    file->setFocus(Qt::OtherFocusReason);
  }
}

void Library::wakeMemoryTask() {
  // Counted even when there is no server or task to wake.
  ++m_wakes;
  if (MemAPITask* task = m_server ? m_server->memTask() : nullptr) task->wake();
}

void Library::notSelected() {
  DialogHold hold(m_server);
  NS_Shell::messageBox(QMessageBox::Warning, this, m_server ? m_server->componentName() : QString(),
                       tr("Library is not Selected."), QMessageBox::Ok, QMessageBox::Ok);
}

namespace {
// True means the command was refused and the user has been told, so the caller just returns; other
// kinds and an online server give false without a message.
bool automixOffline(TMemAPIBasic* server, CLibraryList* list, QWidget* parent) {
  if (list->libraryKind() != kAutomixKind || server->isOnline()) return false;
  DialogHold hold(server);
  NS_Shell::messageBox(QMessageBox::Warning, parent, server->componentName(),
                       QCoreApplication::translate("Library", "This does not work when offline."),
                       QMessageBox::Ok, QMessageBox::Ok);
  return true;
}

// A property that is unset or cannot be read as a number converts to 0 and counts as off.
bool preference(TMemAPIBasic* server, int id) {
  return server->preferences().getProperty(id).toInt() != 0;
}
}  // namespace

void Library::btnStoreClick() {
  if (!m_server) return;
  CLibraryPanel* panel = nullptr;
  CLibraryList* list = nullptr;
  if (!isHasFocusSelect(&panel, &list)) {
    notSelected();
    refocus();
    return;
  }
  list->editFocusOut();
  if (!m_server->actionPossible()) return;
  if (list->libraryKind() == kAutomixKind) {
    if (automixOffline(m_server, list, this)) return;
    if (!list->ensureSingleSelect()) return;
  }
  {
    // The inner block ends the hold before the memory task is woken and focus is moved.
    DialogHold hold(m_server);
    if (list->allOverwritableLibrary()) {
      // Without the confirmation preference no question is asked and the store goes ahead.
      bool go = true;
      if (preference(m_server, ePrefStoreConfirmation))
        go = NS_Shell::messageBox(QMessageBox::Question, this, m_server->componentName(),
                                  tr("Storing. - Are you sure ?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                  QMessageBox::No) == QMessageBox::Yes;
      if (go) list->lib_Store(m_server->dirtyAllFlags());
    }
  }
  // Reached after a refusal or a failed test as well as after a store.
  wakeMemoryTask();
  refocus();
}

void Library::btnRecallClick() {
  if (!m_server) return;
  CLibraryPanel* panel = nullptr;
  CLibraryList* list = nullptr;
  if (!isHasFocusSelect(&panel, &list)) {
    notSelected();
    return;
  }
  list->editFocusOut();
  if (!m_server->actionPossible()) return;
  if (automixOffline(m_server, list, this)) return;
  {
    DialogHold hold(m_server);
    // Exactly one row is needed here, since the recall takes a single index; the hold's destructor
    // runs on this return too.
    if (!list->ensureSingleSelect() || !list->containsReadableLibrary()) return;
    // The row the tests above looked at, not the list's current row: with
    // Ctrl-click or Ctrl+arrow the current row may be another one, or none.
    const int row = singleSelectedRow(list);
    if (row < 0) return;
    if (preference(m_server, ePrefRecallConfirmation)) {
      // The question shows the list's own numbering: row 4 in a list whose origin is 37 reads "No.
      // 41". The recall itself still takes the zero-based row.
      const QString text = tr("Recalling No. %1 - Are you sure ?").arg(row + list->indexOrigin());
      if (NS_Shell::messageBox(QMessageBox::Question, this, m_server->componentName(), text,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes) {
        wakeMemoryTask();
        return;
      }
    }
    // Only the effect kind needs the panel's further confirmation; a refusal there ends the
    // command before anything is recalled.
    if (list->libraryKind() == kEffectKind && !panel->showEffSacrificeConfirmation(row)) {
      wakeMemoryTask();
      return;
    }
    list->lib_Recall(row, m_server->dirtyAllFlags());
  }
  wakeMemoryTask();
}

void Library::btnClearClick() {
  if (!m_server) return;
  CLibraryPanel* panel = nullptr;
  CLibraryList* list = nullptr;
  if (!isHasFocusSelect(&panel, &list)) {
    notSelected();
    refocus();
    return;
  }
  list->editFocusOut();
  if (!m_server->actionPossible()) return;
  {
    DialogHold hold(m_server);
    // The tests may show a message: the server stays free while it is open
    // (MIDI input, the memory task and synchronisation go on).
    if (list->allOverwritableLibrary() && list->containsReadableLibrary()) {
      // Nothing between lock and unlock may return early, or the server would stay locked.
      m_server->lock();
      list->lib_Clear();
      m_server->unlock();
    }
  }
  wakeMemoryTask();
  refocus();
}

void Library::btnUndoClick() {
  if (!m_server || !m_server->actionPossible()) return;
  {
    DialogHold hold(m_server);
    // Undo needs no focus or selection, so it skips the isHasFocusSelect test of the other
    // commands.
    consoleList()->lib_Undo();
  }
  refocus();
  // An undone step may have changed protect flags, so both panels read them again.
  librarypanel_left->reloadProtectStatus();
  librarypanel_right->reloadProtectStatus();
}

void Library::btnProtectClick() {
  if (!m_server) return;
  CLibraryPanel* panel = nullptr;
  CLibraryList* list = nullptr;
  if (!isHasFocusSelect(&panel, &list)) {
    // The click has already flipped the checkable button, so leaving without a change must flip it
    // back. toggle does not emit clicked, so this handler is not entered again.
    protect_button->toggle();
    notSelected();
    refocus();
    return;
  }
  list->editFocusOut();
  if (!m_server->actionPossible()) {
    protect_button->toggle();
    return;
  }
  {
    DialogHold hold(m_server);
    // The new state is the opposite of the list's own state, not the button's, which the click has
    // just flipped.
    if (list->containsReadableLibrary() && !list->containsReadOnlyLibrary())
      list->lib_SetProtect(!list->getProtectState());
  }
  // The button shows the selection's state again (a refused change undoes the click).
  protect_button->setChecked(list->getProtectState());
  refocus();
}

// ---------------------------------------------------------- window events

bool Library::event(QEvent* e) {
  // Only the old state is tested, so going from maximized to minimized passes here as well.
  if (e->type() == QEvent::WindowStateChange &&
      (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized)) {
    // Back from maximized: the sub-window goes to the top of the document
    // area with the area's full height.
    QWidget* sub = parentWidget();
    QWidget* area = sub ? sub->parentWidget() : nullptr;
    if (sub && area) {
      sub->move(sub->x(), 0);
      sub->resize(sub->width(), area->height());
    }
    // Returning here keeps the event from QWidget::event, so changeEvent is not called for it.
    return true;
  }
  return QWidget::event(e);
}

void Library::closeEvent(QCloseEvent* e) {
  if (checkForFileAbort(false))
    e->ignore();
  else
    e->accept();
}

// Only observes the label: the result comes from the base class, so the label still handles its
// own events.
bool Library::eventFilter(QObject* watched, QEvent* e) {
  if (watched == textLabel_ch && m_unitCaption) {
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        placeUnitCaption();
        break;
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        m_unitCaption->setVisible(!textLabel_ch->isHidden());
        placeUnitCaption();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

// The caption's line ends three rows above the label's frame, centred on it; it may run
// wider than the label, never past the button column.
void Library::placeUnitCaption() {
  const QRect label = textLabel_ch->geometry();
  const QSize size = m_unitCaption->sizeHint();
  const int room = m_unitCaption->parentWidget()->width();
  // With a label at 60 of width 20, a caption of 50 and a room of 80, centring gives 45 and the
  // clamp 30, so the caption ends at the edge. The inner max keeps the upper bound from falling
  // below 0 when the caption is wider than the room, which std::clamp does not allow.
  const int x = std::clamp(label.left() + (label.width() - size.width()) / 2, 0,
                           std::max(0, room - size.width()));
  // With the label's top at 40 and a caption 12 high, y is 25: the caption fills rows 25 to 36 and
  // leaves 37 to 39 free.
  m_unitCaption->setGeometry(x, label.top() - 3 - size.height(), size.width(), size.height());
}

void Library::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  refocus();
}

void Library::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Tried again on each show, since the window may have gained a top-level parent after
  // postInitialize.
  watchMainWindow();
}

void Library::watchMainWindow() {
  QWidget* top = window();
  if (!top || top == this) return;
  // The signal is looked up by name, so this code needs no main window type and a top-level window
  // without it is skipped without a connect warning.
  if (top->metaObject()->indexOfSignal("aboutToClose()") < 0) return;
  // UniqueConnection makes repeated calls harmless: one close signal still runs the slot once.
  connect(top, SIGNAL(aboutToClose()), this, SLOT(mainWindowClosing()), Qt::UniqueConnection);
}

void Library::mainWindowClosing() { fileList()->thisWindowClose(); }

// --------------------------------------------------------- saved layout

void LibraryHelper::ppd_save(QVariant& value) { value = currentTab(); }

// A value that checkedInt rejects leaves the current tab alone. An accepted one still passes
// through changeTab, so it takes effect only once the window has its server and may be vetoed by
// an unsaved file.
void LibraryHelper::ppd_load(const QVariant& value) {
  int tab = 0;
  if (NS_PersistValues::checkedInt(value, 0, NS_PersistValues::kLastLibraryTab, &tab))
    changeTab(tab);
}

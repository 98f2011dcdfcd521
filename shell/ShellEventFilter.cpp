// The global event filter: undo snapshots, grouped key and wheel undo,
// resets by modified clicks, the channel context menu, and the state of
// editor windows reported to the console.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "documents/UndoStore.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "shell/EditorShell.h"
#include "shell/MessageBox.h"
#include "shell/WindowRoles.h"
#include "shell/WindowSeam.h"

namespace {

// Sorts the events handed to doEventFilter by type and by whether the receiver is a bound control.
// Presses, keys and wheel steps on such a control go to controlEvent, which takes snapshots for
// the server's undo store; focus, show and hide of other objects end in windowStateEvent, which
// writes a number into the window's notifier. Context menus are built and carried out by
// contextMenu; its View part comes from populateViewMenu, whose entries arrive in changeLayer. The
// undo group is kept in TUndoStore, not here, and the event paths do nothing while the server is
// missing or terminating.
QString serverText(const char* text) { return QCoreApplication::translate("TMemAPIBasic", text); }

// A bound control: a binding proxy that is no state display, resolved, with
// a named address.
bool isBoundControl(TMemProxy* p, QObject* obj) {
  // p is tested first because the rest dereferences it. IStateDisplay is looked for on obj, the
  // receiver of the event, even when p is only a part of it.
  return p && !dynamic_cast<IStateDisplay*>(obj) && p->element() >= 0 && p->parameter() >= 0 &&
         p->channel() >= 0 && !p->namedAddress().isEmpty();
}

// The nearest strip among obj and its ancestors.
IChannelStrip* nearestStrip(QObject* obj) {
  for (QObject* o = obj; o; o = o->parent())
    if (auto* strip = dynamic_cast<IChannelStrip*>(o)) return strip;
  return nullptr;
}

bool inStereoPanel(QObject* obj) {
  for (QObject* o = obj; o; o = o->parent())
    if (dynamic_cast<IStereoPanel*>(o)) return true;
  return false;
}

// The channel a context menu acts on; -1 for none.
int stripChannel(QObject* obj) {
  IChannelStrip* strip = nearestStrip(obj);
  const int ch = strip ? strip->stripChannel() : -1;
  if (ch >= 0) return ch;
  // A strip with a negative channel still counts as stereo inside a stereo panel: -1 becomes 56,
  // while a strip on channel 5 has already returned 5.
  return inStereoPanel(obj) ? 56 : -1;
}

// A missing buffer compares as different, so a snapshot without a counterpart is not taken for an
// unchanged value.
bool sameBytes(QBuffer* a, QBuffer* b) { return a && b && a->data() == b->data(); }

}  // namespace

// Looks below obj first and only then at obj and its ancestors, so a window finds a group inside
// it and a strip the one around it. The object name only narrows the downward search; the cast
// decides.
QObject* TEditorShell::findChannelGroup(QObject* obj) {
  if (!obj) return nullptr;
  for (QObject* c : obj->findChildren<QObject*>(QLatin1String(IChannelGroup::kChannelGroupName)))
    if (dynamic_cast<IChannelGroup*>(c)) return c;
  for (QObject* o = obj; o; o = o->parent())
    if (dynamic_cast<IChannelGroup*>(o)) return o;
  return nullptr;
}

QObject* TEditorShell::undoGroupControl() const {
  auto* store = server() ? dynamic_cast<TUndoStore*>(server()->undoStore()) : nullptr;
  return store ? store->undoGroup() : nullptr;
}

bool TEditorShell::doEventFilter(QObject* obj, QEvent* event, unsigned int selector) {
  if (!event) return false;
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::ContextMenu:
      return contextMenu(obj, event);
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
      break;
    default:
      return false;
  }
  if (!obj) return false;
  TMemProxy* control = dynamic_cast<TMemProxy*>(obj);
  if (type == QEvent::MouseButtonPress) {
    // A composite control answers with the part under the mouse.
    TMemProxy* target =
        control ? control->realMemoryProxy(static_cast<QMouseEvent*>(event)) : nullptr;
    if (isBoundControl(target, obj)) return controlEvent(target, obj, event, selector);
    if (isBoundControl(control, obj)) return false;
  } else if (isBoundControl(control, obj)) {
    if (type == QEvent::KeyPress || type == QEvent::Wheel)
      return controlEvent(control, obj, event, selector);
    // Focus, show and hide of a bound control stop here and never count as a change of window
    // state.
    return false;
  }
  switch (type) {
    case QEvent::FocusIn:
      windowStateEvent(obj, 2);
      break;
    case QEvent::FocusOut:
    case QEvent::Show:
      windowStateEvent(obj, 1);
      break;
    case QEvent::Hide:
      windowStateEvent(obj, 0);
      break;
    default:
      break;
  }
  return false;
}

// ----------------------------------------------------------- bound controls

bool TEditorShell::controlEvent(TMemProxy* control, QObject* obj, QEvent* event,
                                unsigned int selector) {
  TMemAPI* s = server();
  if (!s || s->isTerminating()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    TMemProxy* target = control;
    if (mouse->button() != Qt::LeftButton || target->disabledUI()) return false;
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    // Ctrl resets only a control that has a default; without one the press is treated like a plain
    // one and left to the control.
    const bool reset = (mods & Qt::ControlModifier) && target->numDefaultKind() >= 1;
    // The snapshot has to be taken before the reset below or the control's own handling of the
    // press, as it must hold the old value.
    if (target->isUndoEnable())
      s->pushUndoObject(TUndoStore::save4undo(target, selector), true, true, false);
    if (!reset) return false;
    // Ctrl+Shift on a control with a single default kind falls back to the ordinary default.
    if ((mods & Qt::ShiftModifier) && target->numDefaultKind() >= 2)
      target->reset2AltDefaults(0);
    else
      target->reset2defaults(0);
    return true;
  }

  // Key press or wheel.
  if (control->disabledUI()) return false;
  auto* store = dynamic_cast<TUndoStore*>(s->undoStore());
  // The control already owns the undo group, so its first snapshot covers this step too: ten quick
  // wheel steps give one undo entry, not ten. Only the timer starts afresh, and the control
  // handles the event in the normal way.
  if (store && store->undoGroup() == obj) {
    QTimer* timer = store->undoGroupTimer();
    timer->stop();
    timer->setSingleShot(true);
    store->restartUndoGroupTimer();
    return false;
  }
  if (store) store->setUndoGroup(obj);
  QBuffer* before = TUndoStore::save4undo(control, selector);
  // Preset to accepted, so that a cleared flag after the call can only mean that the control
  // ignored the event.
  event->setAccepted(true);
  // Called directly and not sent through the application, so the event filters do not run a second
  // time for it.
  obj->event(event);
  if (!event->isAccepted()) {
    delete before;
    return false;
  }
  QBuffer* after = TUndoStore::save4undo(control, selector);
  // Equal bytes mean that the key or wheel step changed nothing; dropping the snapshot avoids an
  // undo step without effect.
  if (sameBytes(before, after)) {
    delete before;
    before = nullptr;
  }
  delete after;
  if (before) {
    if (control->isUndoEnable())
      s->pushUndoObject(before, true, true, false);
    else
      delete before;
  }
  // The control has already processed the event above; returning false would let it be delivered
  // and applied again.
  return true;
}

// ---------------------------------------------------------- editor windows

void TEditorShell::windowStateEvent(QObject* obj, int value) {
  TMemAPI* s = server();
  if (!obj || !s || s->isTerminating()) return;
  auto* notifier = obj->findChild<CSimpleNotifier*>(QStringLiteral("OrrMgr Notifier Object"));
  if (!notifier) return;
  // The whole write under the server mutex: the memory task cannot report
  // the change on its own meanwhile, so every echo of it reaches the
  // window-command slots while the suppression counter is raised.
  std::lock_guard<std::recursive_mutex> g(s->mutex());
  m_windows->raiseWindowCommandSuppression();
  notifier->setValue(value);
  m_windows->lowerWindowCommandSuppression();
}

// ------------------------------------------------------------ context menu

void TEditorShell::showFailure(QWidget* parent, const QString& text) {
  NS_Shell::messageBox(QMessageBox::Warning, parent, componentName(), text);
}

bool TEditorShell::contextMenu(QObject* obj, QEvent* event) {
  TMemAPI* s = server();
  if (!obj || !s || s->isTerminating()) return false;
  auto* widget = obj->isWidgetType() ? static_cast<QWidget*>(obj) : nullptr;
  // The menu is a child of the widget and is destroyed with it if that happens while the popup
  // runs; the QPointer then turns null and the delete at the end does nothing.
  QPointer<QMenu> menu = new QMenu(widget);
  QObject* groupObj = findChannelGroup(obj);
  auto* group = dynamic_cast<IChannelGroup*>(groupObj);
  const int ch = stripChannel(obj);
  const bool channelEntries = ch >= 0 && ch <= 57;

  if (group || channelEntries) {
    QString name;
    if (ch >= 0 && ch < 32) {
      // With this parameter at 1, even channels are numbered from 1 and odd ones from 17: ch 2
      // gives n = 1 and "CH2", ch 3 gives n = 17 and "CH18". Only the label changes; copy, paste
      // and open use ch itself.
      int n = ch;
      if (s->getIndParam(4, 0, 0) == 1) n = (ch % 2 == 0) ? ch / 2 : ch / 2 + 16;
      name = QStringLiteral("CH%1").arg(n + 1);
    } else if (ch == 56 || ch == 57) {
      name = QStringLiteral("STEREO");
    } else if (channelEntries) {
      QPixmap unused;
      s->getDisplayStringForValue(ch, 37, name, unused, ch, 0);
    }

    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* open = nullptr;
    if (channelEntries) {
      copy = menu->addAction(serverText("Copy"));
      paste = menu->addAction(serverText("Paste"));
      open = menu->addAction(serverText("Open ") + name);
      menu->insertSeparator(paste);
      paste->setEnabled(s->hasChannelCopyBuffer());
    }
    if (group) {
      if (open) menu->addSeparator();
      auto* layers = new QMenu(QStringLiteral("Layer"), menu);
      QObject* mixerObj = nullptr;
      for (QObject* o = groupObj->parent(); o && !mixerObj; o = o->parent())
        if (dynamic_cast<IMixerLayerWindow*>(o)) mixerObj = o;
      // Without an enclosing mixer window the Layer entries are still listed, but unchecked and
      // connected to nothing.
      auto* mixer = dynamic_cast<IMixerLayerWindow*>(mixerObj);
      static const char* const kLayers[4] = {" 1-16 Layer", "17-32 Layer", "Master Layer",
                                             "Remote Layer"};
      for (int i = 0; i < 4; ++i) {
        QAction* a = layers->addAction(QString::fromLatin1(kLayers[i]));
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(mixer && mixer->layer() == i);
      }
      if (mixer)
        connect(layers, &QMenu::triggered, mixerObj,
                [mixer](QAction* a) { mixer->setLayerFromMenu(a); });
      menu->addMenu(layers);
      auto* view = new QMenu(QStringLiteral("View"), menu);
      populateViewMenu(groupObj, *view);
      menu->addMenu(view);
    }

    menu->setMouseTracking(true);
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    // A cancelled menu returns null, and copy, paste and open are null without channel entries,
    // hence the test of chosen before each comparison. Layer and View choices match none of the
    // three and act through their triggered signals.
    QAction* chosen = m_popup ? m_popup(*menu, at) : menu->exec(at);
    if (chosen && chosen == copy) {
      if (actionPossible()) {
        const int r = s->copyChannel(ch);
        if (r != 0) showFailure(widget, tr("Copy operation failure code: %1.").arg(r));
      }
    } else if (chosen && chosen == paste) {
      if (actionPossible()) {
        const int r = s->pasteChannel(ch);
        if (r == 0) {
          s->killUndo();
        } else {
          QString reason = tr("<code error>");
          if (r == -11) reason = tr("Specified data is protected.");
          if (r == -7) reason = tr("Incompatible data types (e.g. Channel --> BUS).");
          showFailure(widget, tr("Paste operation failure code: %1.\n\n  %2").arg(r).arg(reason));
        }
      }
    } else if (chosen && chosen == open) {
      if (m_windows->isBuilt(eEditorSelectedChannel))
        m_windows->editor_selectedChannel_helper2(ch);
      else
        notAvailable(chosen->text());
    }
    event->accept();
  }
  delete menu.data();
  // The result depends on where the click fell, not on what was chosen: a cancelled menu over a
  // strip still returns true.
  return (nearestStrip(obj) && nearestStrip(obj)->stripChannel() != -1) || inStereoPanel(obj);
}

// ------------------------------------------------------------- View menus

void TEditorShell::populateViewMenu(QObject* groupObj, QMenu& menu) {
  TMemAPI* s = server();
  std::unique_lock<std::recursive_mutex> g;
  if (s) g = std::unique_lock<std::recursive_mutex>(s->mutex());
  menu.clear();
  auto* group = dynamic_cast<IChannelGroup*>(groupObj);
  if (group) {
    // The View menu of the menu bar is refilled each time it opens. Without this disconnect a
    // second connection would call changeLayer twice for one click, hiding the section and showing
    // it again.
    disconnect(&menu, SIGNAL(triggered(QAction*)), this, SLOT(changeLayer(QAction*)));
    if (IChannelStrip* strip = group->firstStrip()) {
      for (int i = 0; i < strip->getNumLayers(); ++i) {
        QString text = QStringLiteral("Show %1 in Layer").arg(strip->GetLayerName(i));
        text.replace(QLatin1Char('_'), QLatin1Char('-'));
        QAction* a = menu.addAction(text);
        // The index travels with the action and comes back in changeLayer as the section to
        // switch.
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(!strip->isLayerHidden(i));
      }
    }
    connect(&menu, SIGNAL(triggered(QAction*)), this, SLOT(changeLayer(QAction*)));
    return;
  }
  static const char* const kFixed[9] = {
      "Show Source in Layer", "Show Phase in Layer",  "Show Insert in Layer",
      "Show Gate in Layer",   "Show Comp in Layer",   "Show Eq in Layer",
      "Show Delay in Layer",  "Show AUX1-4 in Layer", "Show AUX5-8 in Layer"};
  for (const char* t : kFixed) menu.addAction(QString::fromLatin1(t))->setEnabled(false);
}

void TEditorShell::changeLayer(QAction* action) {
  if (!action || !action->data().isValid()) return;
  bool ok = false;
  const int section = action->data().toInt(&ok);
  if (!ok || section < 0) return;
  // The target is the mixer in the active sub-window, found anew here, and not the group the menu
  // was filled from.
  QMdiSubWindow* active = m_area ? m_area->activeSubWindow() : nullptr;
  QWidget* mixer = active ? active->widget() : nullptr;
  if (!dynamic_cast<IMixerLayerWindow*>(mixer)) return;
  QObject* groupObj = nullptr;
  for (QObject* c : mixer->findChildren<QObject*>(QLatin1String(IChannelGroup::kChannelGroupName)))
    if (dynamic_cast<IChannelGroup*>(c)) {
      groupObj = c;
      break;
    }
  auto* group = dynamic_cast<IChannelGroup*>(groupObj);
  if (!group) return;
  IChannelStrip* first = group->firstStrip();
  // A section the strips do not have changes nothing.
  if (first && section >= first->getNumLayers()) return;
  // The first strip decides for all: if it shows the section and its neighbour hides it, both end
  // up hidden.
  const bool hide = first ? !first->isLayerHidden(section) : false;
  for (QObject* child : groupObj->children()) {
    auto* strip = dynamic_cast<IChannelStrip*>(child);
    if (!strip || section >= strip->getNumLayers()) continue;
    strip->collapseLayer(section, hide);
    if (child->isWidgetType()) static_cast<QWidget*>(child)->update();
  }
  // Resized last, once every strip has its new set of sections.
  resizeSubWindow(mixer);
}

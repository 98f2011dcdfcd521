// Every text of every window is drawn whole: the editor as users start it,
// online with the console simulator, every window of the Windows menu open,
// walked through the states its pages, modes and effect types give it; for
// each label, value field, tab caption, combo item and popup cell the ink of
// the text as drawn must lie inside the field it is drawn into, and a text
// in a dot face must be whole dots (no pixel lit between dot and ground).
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <array>
#include <functional>
#include <iterator>

#include "controls/BoundControl.h"
#include "controls/CompositeAux.h"
#include "controls/LabelDisplay.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchTitles.h"
#include "controls/TextSlider.h"
#include "controls/strip/Indicator.h"
#include "model/ElementDesc.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "app/EditorApp.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorMdiSubWindow.h"
#include "shell/windows/EditorWindowFactory.h"
#include "shell/windows/WindowManager.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TextFit.h"
#include "windows/channel/SelectedChannel.h"
#include "windows/library/LibraryList.h"
#include "windows/mixer/ChannelStrip.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "windows/mixer/VireoMeterWindow.h"

namespace {

const QString kWindows = QStringLiteral("&Windows");

enum : int {
  kEffectElement = 87,
  kEffectType = 49,
  kAddOnElement = 346,
  kSurroundElement = 19,
  kRemoteElement = 150,
  kInputFaderElement = 27,
  kChannelNameElement = 108,
  kChannelLongName = 4,
  kLongNameLength = 16
};

// The effect types the unit editors are shown with: the generic editor's
// types with groups of their own, and every add-on editor.
const int kEffectTypes[] = {0,  7,  41, 43, 45, 49, 50, 52, 53, 54, 55,
                            56, 57, 58, 59, 60, 62, 63, 64, 65, 66, 67};

class TextFit : public EditorJourney {
 protected:
  static QString nameOf(QWidget* w) {
    const QString title = w->windowTitle();
    return title.isEmpty() ? w->objectName()
                           : w->objectName() + QStringLiteral(" \"") + title + QLatin1Char('"');
  }
  // Keeps a miss of a widget inside window w once.
  void record(QWidget* w, QWidget* inner, TextFitMiss m, const QString& state) {
    if (inner != w) {
      QStringList parts;
      for (QWidget* p = inner; p && p != w; p = p->parentWidget())
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
      if (!m.widget.isEmpty()) parts << m.widget;
      m.widget = parts.join(QLatin1Char('/'));
    }
    const QString key = w->objectName() + QLatin1Char('|') + m.widget + QLatin1Char('|') + m.text;
    if (misses.contains(key)) return;
    misses.insert(key, QStringLiteral("%1 [%2]: %3").arg(nameOf(w), state, describe({m})));
  }
  void checkWindow(QWidget* w, const QString& state) {
    for (const TextFitMiss& m : textFitMisses(w)) record(w, w, m, state);
  }
  void checkAll(const QString& state) {
    settle();
    for (QWidget* w : shownWindows()) checkWindow(w, state);
  }
  // Every bound knob, fader and slider of a window turned to its lowest
  // value, then to its highest, as a user turns them (the readouts show the
  // ends of their ranges, and so do the value pop-ups beside the controls,
  // shown as the pointer over a control shows its own); then each pop-up at
  // the widest text between its control's ends; then each control is given
  // its value back.
  void checkRangeEnds(QWidget* w, const QString& state) {
    QList<QPair<QPointer<QAbstractSlider>, int>> was;
    for (QAbstractSlider* s : w->findChildren<QAbstractSlider*>())
      if (s->isVisibleTo(w) && s->isEnabled() && dynamic_cast<TMemProxy*>(s))
        was << qMakePair(QPointer<QAbstractSlider>(s), s->value());
    struct Popup {
      QPointer<CIndicator> popup;
      int ends[2];
    };
    QList<Popup> popups;
    for (CIndicator* p : w->findChildren<CIndicator*>())
      if (p->parentWidget()->isVisibleTo(w) && p->isEnabled()) popups.append({p, {0, 0}});
    const auto checkWithPopups = [&](const QString& what) {
      for (const Popup& p : popups)
        if (p.popup) p.popup->absDisplayBegin();
      checkWindow(w, state + what);
      for (const Popup& p : popups)
        if (p.popup) p.popup->absDisplayEnd();
    };
    for (bool high : {false, true}) {
      for (const auto& s : was)
        if (s.first) s.first->setValue(high ? s.first->maximum() : s.first->minimum());
      settle();
      for (Popup& p : popups)
        if (p.popup) p.ends[high] = p.popup->value();
      checkWithPopups(high ? QStringLiteral(", every control at its highest")
                           : QStringLiteral(", every control at its lowest"));
    }
    for (const Popup& p : popups)
      if (p.popup) p.popup->setValue(widestValue(*p.popup, p.ends[0], p.ends[1]));
    checkWithPopups(QStringLiteral(", value pop-ups at their widest texts"));
    for (auto it = was.crbegin(); it != was.crend(); ++it)
      if (it->first) it->first->setValue(it->second);
    settle();
  }
  // The value between a and b whose text takes the pop-up's widest room
  // (bitmap-font characters all take one cell).
  static int widestValue(const CIndicator& popup, int a, int b) {
    const QFontMetrics fm(popup.font());
    const int cell = popup.fontImage().width();
    int best = a, widest = -1;
    for (int v = qMin(a, b); v <= qMax(a, b); ++v) {
      const QString text = popup.textOf(v);
      const int width =
          popup.fontImage().isNull() ? fm.horizontalAdvance(text) : text.size() * cell;
      if (width > widest) {
        widest = width;
        best = v;
      }
    }
    return best;
  }
  // Every tab strip of the shown windows on each of its tabs, and the meter
  // window on each of its pages.
  void checkEveryTab(const QString& state) {
    for (QWidget* w : shownWindows()) {
      for (COrrTabWidget* tabs : w->findChildren<COrrTabWidget*>()) {
        const int was = tabs->currentTab();
        for (int i = 0; i < tabs->tabBar()->count(); ++i) {
          tabs->changeTab(i);
          settle();
          checkWindow(w, state + QStringLiteral(", tab %1").arg(tabs->tabBar()->titles().value(i)));
        }
        if (was >= 0) tabs->changeTab(was);
      }
      if (auto* meter = qobject_cast<VireoMeterWindow*>(w)) {
        const int was = meter->currentTab();
        for (int i = 0; i < meter->tabPages().size(); ++i) {
          meter->changeTab(i);
          settle();
          checkWindow(w, state + QStringLiteral(", page %1").arg(i + 1));
        }
        meter->changeTab(was);
      }
    }
    settle();
  }
  // The console reports many values at once, and the editor follows them
  // all: each write is {element, parameter, channel, value}.
  void consoleWritesAll(const QList<std::array<int, 4>>& writes) {
    for (const auto& w : writes) {
      uint8_t kind = 0;
      uint16_t index = 0;
      ASSERT_TRUE(mem_KindFromElement(uint32_t(w[0]), &kind, &index)) << w[0];
      sim.sendParamChange(kind, index, w[1], w[2], {w[3]});
    }
    ASSERT_TRUE(sim.flush());
    ASSERT_TRUE(waitFor([&] {
      for (const auto& w : writes)
        if (server()->getIndParam(w[0], w[1], w[2]) != w[3]) return false;
      return true;
    })) << writes.size()
        << " writes";
    settle();
  }
  // The letter of printable ASCII that takes the most room in a face.
  static QChar widestLetter(const QFont& font) {
    const QFontMetrics fm(font);
    QChar widest(QLatin1Char('W'));
    for (char c = '!'; c <= '~'; ++c)
      if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(widest))
        widest = QLatin1Char(c);
    return widest;
  }
  // The first item of every named group of the patch matrices' titles (the
  // port names above the grids, the channel, bus and output names beside
  // them) named with its longest name, in the widest letter of the titles'
  // face.
  void nameTitlesWidest() {
    QList<std::array<int, 4>> writes;
    QList<QPair<QPointer<CTitleCanvasBase>, QPair<int, QString>>> named;
    // A name two canvases show is written once, in the first one's letter.
    QHash<QPair<int, int>, QChar> written;
    for (QWidget* w : shownWindows())
      for (CTitleCanvasBase* titles : w->findChildren<CTitleCanvasBase*>()) {
        const QChar widest = widestLetter(titles->font());
        int item = 0;
        for (const NS_PatchLayout::TTitleGroup& g : titles->groups()) {
          const int channel = titles->nameChannel(unsigned(item));
          if (channel >= 0) {
            const QPair<int, int> name(g.nameElement, channel);
            if (!written.contains(name)) {
              written.insert(name, widest);
              for (int k = 0; k < g.nameLength; ++k)
                writes.append({g.nameElement, g.nameParam + k, channel, widest.unicode()});
            }
            named.append({titles, {item, QString(g.nameLength, written.value(name))}});
          }
          item += g.count;
        }
      }
    ASSERT_FALSE(named.isEmpty());
    consoleWritesAll(writes);
    for (const auto& n : named)
      if (n.first) {
        EXPECT_EQ(n.first->readTitle(unsigned(n.second.first), false), n.second.second)
            << n.first->objectName().toStdString() << " item " << n.second.first;
      }
  }
  // The values of a slider from its lowest to its highest that each show a
  // text of their own in a field (the first value of each text).
  static QList<int> valuesOfEachText(QAbstractSlider* s, const std::function<QString()>& shown) {
    QList<int> values;
    QSet<QString> seen;
    const int was = s->value();
    for (int v = s->minimum(); v <= s->maximum(); ++v) {
      s->setValue(v);
      const QString text = shown();
      if (!seen.contains(text)) {
        seen.insert(text);
        values << v;
      }
    }
    s->setValue(was);
    return values;
  }
  // Values shown across the strips at once (strip k shows value round x
  // strips + k; the last round repeats the last value), set by show, the
  // strips of window w checked at each round: each value is checked beside
  // others.
  void walkStrips(QWidget* w, QWidget* strips, int count, const QList<int>& values,
                  const std::function<void(int, int)>& show, const QString& state) {
    for (int first = 0; first < values.size(); first += count) {
      for (int k = 0; k < count; ++k) show(k, values[qMin(first + k, values.size() - 1)]);
      for (const TextFitMiss& m : textFitMisses(strips))
        record(w, strips, m, state.arg(values[first]));
    }
  }
  QString report() const {
    QStringList lines = misses.values();
    lines.sort();
    return lines.join(QLatin1Char('\n'));
  }

  // Unit 1 holding every second type of kEffectTypes from the index first
  // (the add-on editors, the longest to check, fall in both halves), with
  // every window of the menu open: the
  // unit's editor opened from the menu and checked at the ends of its
  // controls' ranges, then each generic editor whose texts the type changed.
  void checkEffectEditors(size_t first) {
    startEditor();
    for (const QStringList& path : windowEntries(menu(kWindows), {kWindows})) trigger(path);
    for (size_t i = first; i < std::size(kEffectTypes); i += 2) {
      const int type = kEffectTypes[i];
      const QString state = QStringLiteral("unit 1 effect type %1").arg(type);
      consoleWrites(kAddOnElement, 0, type, 1);
      consoleWrites(kEffectElement, kEffectType, 0, type);
      const QStringList entry = effectEditorEntry(1);
      ASSERT_FALSE(entry.isEmpty());
      trigger(entry);
      checkAll(state);
      // The unit's own editor at the ends of its controls' ranges, then
      // closed (its views follow every later write); then each generic editor
      // whose texts the type changed.
      for (QWidget* w : shownWindows()) {
        if (!w->windowTitle().contains(QLatin1String("[Unit 1]"))) continue;
        checkRangeEnds(w, state);
        for (QWidget* p = w; p; p = p->parentWidget())
          if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            break;
          }
        settle();
      }
      QSet<QString> checked;
      for (QWidget* w : shownWindows()) {
        if (!NS_EditorIdentifiers::isEffectEditor(
                w->objectName().section(QLatin1Char(';'), 1).toInt()))
          continue;
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>())
          if (l->isVisibleTo(w)) texts << l->text();
        const QString shown = texts.join(QLatin1Char('\n'));
        if (lastShown.value(w) == shown || checked.contains(shown)) continue;
        checked.insert(shown);
        checkRangeEnds(w, state);
        lastShown.insert(w, shown);
      }
    }
    expectEveryTextWhole();
  }

  // The editor started with the Layer window open from the menu: the window
  // and its first strip's level field (null when either is missing).
  // The layer window opened from the menu, the strips it shows and the group
  // that holds them (null when the window shows none).
  QList<ChannelStrip*> openLayerStrips(QWidget** window, QWidget** group) {
    startEditor();
    trigger({kWindows, QStringLiteral("Layer"), QStringLiteral("Main View")});
    *window = editorWindow(eEditorMixerLayer);
    QList<ChannelStrip*> strips;
    if (*window)
      for (ChannelStrip* s : (*window)->findChildren<ChannelStrip*>())
        if (s->isVisibleTo(*window)) strips << s;
    *group = strips.isEmpty() ? nullptr : strips[0]->parentWidget();
    return strips;
  }

  void openLayerLevelField(QWidget** window, CLabelDisplay** level) {
    startEditor();
    trigger({kWindows, QStringLiteral("Layer"), QStringLiteral("Main View")});
    *window = editorWindow(eEditorMixerLayer);
    *level =
        *window ? (*window)->findChild<CLabelDisplay*>(QStringLiteral("fader_display")) : nullptr;
  }
  // Every text checked so far was whole, and no value stood over another.
  void expectEveryTextWhole() {
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " texts not whole:\n"
                                  << report().toStdString();
    for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();
  }

  QMap<QString, QString> misses;
  // What each effect editor showed when its ranges were last checked.
  QMap<QWidget*, QString> lastShown;
};

TEST_F(TextFit, EveryTextOfEveryWindowIsWholeInEveryState) {
  startEditor();
  // Every window of the menu, each as it opens (the Library entries open
  // the window on their tab).
  for (const QStringList& path : windowEntries(menu(kWindows), {kWindows})) {
    trigger(path);
    checkAll(path.mid(1).join(QStringLiteral(" > ")));
  }
  checkEveryTab(QStringLiteral("every window open"));
  for (QWidget* w : shownWindows()) checkRangeEnds(w, QStringLiteral("every window open"));

  // The first sixteen input faders at varied low levels (their readouts
  // the widest level texts: "-138.00dB", "-108.00dB", "-99.00dB").
  for (int channel = 0; channel < 16; ++channel)
    consoleWrites(kInputFaderElement, 0, channel, 1 + (channel * 37) % 120);
  checkAll(QStringLiteral("faders at varied levels"));

  // Input channel 1 named with its longest name, in the widest letters (the
  // patch editor's and library's name columns show it whole).
  for (int k = 0; k < kLongNameLength; ++k)
    consoleWrites(kChannelNameElement, kChannelLongName + k, 0, 'W');
  checkAll(QStringLiteral("channel 1 named with sixteen W"));
  checkEveryTab(QStringLiteral("channel 1 named with sixteen W"));

  // Every name the patch matrices' titles show at its widest, on every tab.
  nameTitlesWidest();
  checkAll(QStringLiteral("patch titles named in their widest letters"));
  checkEveryTab(QStringLiteral("patch titles named in their widest letters"));

  // The library lists scrolled to their last rows (the longest numbers).
  for (QWidget* w : shownWindows())
    for (CLibraryList* list : w->findChildren<CLibraryList*>()) list->scrollToBottom();
  checkAll(QStringLiteral("library lists at their last rows"));
  checkEveryTab(QStringLiteral("library lists at their last rows"));

  // The layer windows on each layer (the remote one aimed at a DAW), and the
  // Selected Channel windows on each channel type.
  consoleWrites(kRemoteElement, 0, 0, 2);
  for (int layer : {1, 2, 3, 0}) {
    for (QWidget* w : shownWindows())
      if (auto* mixer = qobject_cast<MainMixerLayerWindow*>(w)) mixer->setLayer(layer);
    checkAll(QStringLiteral("layer %1").arg(layer + 1));
  }
  for (int channel : {32, 40, 48, 56, 0}) {
    for (QWidget* w : shownWindows())
      if (auto* selected = qobject_cast<SelectedChannel*>(w)) {
        selected->handleChannelChange(channel);
        selected->handleChannelAssignment();
      }
    checkAll(QStringLiteral("channel %1").arg(channel + 1));
  }

  // The surround modes.
  for (int mode : {1, 2, 3, 0}) {
    consoleWrites(kSurroundElement, 0, 0, mode);
    checkAll(QStringLiteral("surround mode %1").arg(mode));
  }
  expectEveryTextWhole();
}

// The effect editors' texts for every type, in two halves that CTest runs
// side by side (apart from the walk above for the same reason).
TEST_F(TextFit, EveryEffectEditorsTextsAreWholeForHalfTheTypes) { checkEffectEditors(0); }

TEST_F(TextFit, EveryEffectEditorsTextsAreWholeForTheOtherTypes) { checkEffectEditors(1); }

// Every sub-window the window manager opens shows its title whole in its
// title bar, however narrow the window (the master section) or long the
// title (an add-on editor pinned to a unit, " [Unit 2] [Locked]"): the
// title bar as the style draws it, once with the title and once without,
// differs over the title's whole width (an elided title is narrower).
TEST_F(TextFit, EverySubWindowTitleShowsWhole) {
  startEditor();
  QMap<QString, QString> cut;
  const auto drawnWidth = [](EditorMdiSubWindow* sub, const QString& text) {
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.icon = sub->windowIcon();
    opt.fontMetrics = QFontMetrics(sub->titleFont());
    opt.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    const auto draw = [&](const QString& t) {
      opt.text = t;
      QImage img(opt.rect.size(), QImage::Format_ARGB32);
      img.fill(Qt::black);
      QPainter p(&img);
      p.setFont(sub->titleFont());
      sub->style()->drawComplexControl(QStyle::CC_TitleBar, &opt, &p, sub);
      return img;
    };
    const QImage with = draw(text), without = draw(QString());
    int first = with.width(), last = -1;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.pixel(x, y) != without.pixel(x, y)) {
          first = qMin(first, x);
          last = qMax(last, x);
        }
    return last - first + 1;
  };
  const auto checkTitles = [&](const QString& state) {
    settle();
    for (QMdiSubWindow* sub : application().documentArea()->subWindowList()) {
      auto* editor = qobject_cast<EditorMdiSubWindow*>(sub);
      if (!editor || !editor->isVisible()) continue;
      const QString title = editor->windowTitle();
      EXPECT_FALSE(title.isEmpty()) << state.toStdString();
      // The sub-window draws the title in its own font, which it is given as it shows.
      EXPECT_TRUE(editor->testAttribute(Qt::WA_SetFont)) << title.toStdString();
      EXPECT_EQ(editor->font(), editor->titleFont()) << title.toStdString();
      // A smaller whole size where the bar is short, never a squeezed face.
      const int stretch = editor->titleFont().stretch();
      EXPECT_TRUE(stretch == 0 || stretch == 100) << title.toStdString() << " at " << stretch;
      const int whole = QFontMetrics(editor->titleFont()).horizontalAdvance(title);
      const int drawn = drawnWidth(editor, title);
      // Side bearings may trim a pixel or two at either end; an ellipsis takes far more.
      if (drawn < whole - 4)
        cut.insert(title, QStringLiteral("%1 [%2]: %3 of %4 pixels drawn")
                              .arg(title, state)
                              .arg(drawn)
                              .arg(whole));
    }
  };
  for (const QStringList& path : windowEntries(menu(kWindows), {kWindows})) {
    trigger(path);
    checkTitles(path.mid(1).join(QStringLiteral(" > ")));
  }
  // Unit 2 holding each effect type, its editor opened from the menu as a
  // pinned view of the unit.
  for (int type : kEffectTypes) {
    consoleWrites(kAddOnElement, 0, type, 1);
    consoleWrites(kEffectElement, kEffectType, 1, type);
    const QStringList entry = effectEditorEntry(2);
    ASSERT_FALSE(entry.isEmpty());
    trigger(entry);
    checkTitles(QStringLiteral("unit 2 effect type %1").arg(type));
  }
  EXPECT_TRUE(cut.isEmpty()) << QStringList(cut.values()).join(QLatin1Char('\n')).toStdString();
  for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();
}

// The layer window's strips with every value their fields can show: the
// fader level over the fader's whole range, the pan text in the common
// field, the delay time and the routing level.
TEST_F(TextFit, StripFieldsShowEveryValueWholeAndLegible) {
  QWidget *w = nullptr, *group = nullptr;
  const QList<ChannelStrip*> strips = openLayerStrips(&w, &group);
  ASSERT_NE(group, nullptr);
  const int n = strips.size();
  const auto slider = [&](int k, const char* name) {
    return strips[k]->findChild<QAbstractSlider*>(QLatin1String(name));
  };
  const auto label = [&](int k, const char* name) {
    return strips[k]->findChild<CLabelDisplay*>(QLatin1String(name));
  };
  // Each slider with the field that shows its value.
  const struct {
    const char* slider;
    const char* field;  // null: the slider itself
  } fields[] = {{"fader", "fader_display"},
                {"pan", "display_common"},
                {"delayTextSlider", nullptr},
                {"routingTextSlider", nullptr}};
  for (const auto& f : fields) {
    QAbstractSlider* first = slider(0, f.slider);
    ASSERT_NE(first, nullptr) << f.slider;
    const QList<int> values = valuesOfEachText(first, [&]() {
      if (f.field) return label(0, f.field) ? label(0, f.field)->text() : QString();
      auto* text = qobject_cast<CTextSlider*>(first);
      return text ? text->valueText() : QString();
    });
    walkStrips(
        w, group, n, values,
        [&](int k, int v) {
          if (QAbstractSlider* s = slider(k, f.slider)) s->setValue(v);
        },
        QStringLiteral("%1 at %2 and the next values").arg(QLatin1String(f.slider)));
  }
  EXPECT_TRUE(misses.isEmpty()) << misses.size() << " texts not whole:\n" << report().toStdString();
}

// An AUX send's every text, as the common field shows it while the send is
// dragged (a test of its own: the strips' walks are long).
TEST_F(TextFit, StripAuxSendsShowEveryValueWholeAndLegible) {
  QWidget *w = nullptr, *group = nullptr;
  const QList<ChannelStrip*> strips = openLayerStrips(&w, &group);
  ASSERT_NE(group, nullptr);
  const int n = strips.size();
  const auto label = [&](int k, const char* name) {
    return strips[k]->findChild<CLabelDisplay*>(QLatin1String(name));
  };
  auto* aux = strips[0]->findChild<CCompositeAux*>(QStringLiteral("CompositeAux1"));
  ASSERT_NE(aux, nullptr);
  ASSERT_FALSE(aux->bars().isEmpty());
  QList<int> sends;
  for (int v = aux->bars()[0]->minValue(); v <= aux->bars()[0]->maxValue(); ++v) sends << v;
  walkStrips(
      w, group, n, sends,
      [&](int k, int v) {
        auto* composite = strips[k]->findChild<CCompositeAux*>(QStringLiteral("CompositeAux1"));
        auto* display = label(k, "display_common");
        QString text;
        QPixmap unused;
        if (composite && display &&
            NS_Bound::valueText(*composite, composite->tableId(), v, 0, text, unused))
          display->setText(text);
      },
      QStringLiteral("AUX 1 send at %1 and the next values"));
  EXPECT_TRUE(misses.isEmpty()) << misses.size() << " texts not whole:\n" << report().toStdString();
}

// A strip's level field given a face condensed until its widest level fits
// runs its glyphs together: the check names the window, the field and the
// text.
TEST_F(TextFit, AStripFieldCondensedUntilItsGlyphsTouchIsNamed) {
  QWidget* w = nullptr;
  CLabelDisplay* level = nullptr;
  openLayerLevelField(&w, &level);
  ASSERT_NE(level, nullptr);
  const QString text = QStringLiteral("-108.90dB");
  level->setText(text);
  const auto touching = [&] {
    for (const TextFitMiss& m : textFitMisses(level))
      if (m.text == text && m.problem.contains(QLatin1String("touch"))) return true;
    return false;
  };
  ASSERT_FALSE(touching());
  QFont face = level->font();
  for (int stretch = 98; stretch >= 60 && !touching(); stretch -= 2) {
    face.setStretch(stretch);
    level->setFont(face);
  }
  ASSERT_TRUE(touching());
  checkWindow(w, QStringLiteral("condensed"));
  const QStringList lines = misses.values().filter(QLatin1String("/fader_display '") + text);
  ASSERT_FALSE(lines.isEmpty()) << report().toStdString();
  EXPECT_TRUE(lines.first().contains(nameOf(w))) << lines.first().toStdString();
  EXPECT_TRUE(lines.first().contains(QLatin1String("touch"))) << lines.first().toStdString();
}

// A dot face drawn smoothed lights its dots a shade short of the text's colour
// and their neighbours faintly (the raster engine sets an unhinted glyph a 64th
// of a pixel past its place); the editor draws every dot face unsmoothed. A
// label in the layer window given the strip's level face smoothed: the check
// names the window, the label and the text.
TEST_F(TextFit, AValueDrawnSmoothedIsNamed) {
  QWidget* w = nullptr;
  CLabelDisplay* level = nullptr;
  openLayerLevelField(&w, &level);
  ASSERT_NE(level, nullptr);
  const QString text = QStringLiteral("-12.5dB");
  level->setText(text);
  const auto notWhole = [&](QWidget* field) {
    for (const TextFitMiss& m : textFitMisses(field))
      if (m.problem.contains(QLatin1String("dots not whole"))) return true;
    return false;
  };
  ASSERT_FALSE(notWhole(level));
  auto* smoothed = new QLabel(text, level->parentWidget());
  smoothed->setObjectName(QStringLiteral("smoothed"));
  QFont face = level->drawingFont();
  face.setStyleStrategy(QFont::PreferAntialias);
  smoothed->setFont(face);
  smoothed->setGeometry(level->geometry());
  smoothed->show();
  ASSERT_TRUE(notWhole(smoothed));
  for (const TextFitMiss& m : textFitMisses(w))
    if (m.problem.contains(QLatin1String("dots not whole")))
      record(w, w, m, QStringLiteral("smoothed"));
  const QStringList lines = misses.values().filter(QLatin1String("/smoothed '") + text);
  ASSERT_FALSE(lines.isEmpty()) << report().toStdString();
  EXPECT_TRUE(lines.first().contains(nameOf(w))) << lines.first().toStdString();
  EXPECT_TRUE(lines.first().contains(QLatin1String("dots not whole")))
      << lines.first().toStdString();
  delete smoothed;
}

TEST_F(TextFit, AFieldNarrowedByAPixelIsNamedWithItsWindowAndText) {
  startEditor();
  trigger({kWindows, QStringLiteral("Selected Channel"), QStringLiteral("Main View")});
  QWidget* w = editorWindow(eEditorSelectedChannel);
  ASSERT_NE(w, nullptr);
  auto* caption = w->findChild<QLabel*>(QStringLiteral("sc_comp_type"));
  ASSERT_NE(caption, nullptr);
  const QString text = caption->text();
  ASSERT_FALSE(text.isEmpty());
  checkWindow(w, QStringLiteral("as opened"));
  ASSERT_TRUE(misses.isEmpty()) << report().toStdString();
  // Narrowed pixel by pixel: the last width that holds the text passes, one
  // pixel less names the window, the caption and its text.
  int width = caption->width();
  while (width > 1 && textFitMisses(caption).empty()) caption->resize(--width, caption->height());
  caption->resize(width + 1, caption->height());
  EXPECT_TRUE(textFitMisses(w).empty());
  caption->resize(width, caption->height());
  checkWindow(w, QStringLiteral("narrowed"));
  ASSERT_EQ(misses.size(), 1) << report().toStdString();
  const QString line = misses.first();
  EXPECT_TRUE(line.contains(QLatin1String("\"Selected Channel\""))) << line.toStdString();
  EXPECT_TRUE(line.contains(QLatin1String("/sc_comp_type '") + text + QLatin1Char('\'')))
      << line.toStdString();
}

}  // namespace

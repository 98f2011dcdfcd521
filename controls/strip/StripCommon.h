#pragma once
// What the image-strip controls share: one image strip of equal frames
// stacked vertically, the control fixed to one frame, the frame drawn by
// shifting the strip up, the look kept as the palette's background picture,
// the picture-cache lookup of a look, the refer list of further addresses a
// window-managed control exports, and the select-key channel rule.
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

#include "controls/SelectKey.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"

class QAbstractSlider;
class QDataStream;
class QPainter;
class QTimer;
class QWidget;
class TMemAPIBasic;

namespace NS_Strip {

// Frame height of a strip of n frames; 0 for a null strip or n below 1.
int frameHeight(const QPixmap& strip, int n);

// Fixes the widget to one frame of the strip (the whole strip for n < 1);
// nothing for a null strip.
void fitToFrame(QWidget* widget, const QPixmap& strip, int n);

// Draws frame i at the origin (the widget's size clips it to one frame);
// nothing for a null strip, n < 1, a negative or missing frame.
void drawFrame(QPainter& painter, const QPixmap& strip, int n, int frame);

// The look of a control by its cache key (pattern with %1 the object name and
// %2 the look number): looked up in the application's pixmap cache, rendered
// into a picture of size on a miss. Nothing ever inserts under these keys
// (object names repeat across windows), so the look is rendered each time.
QPixmap cachedLook(const QString& pattern, const QString& objectName, int look, const QSize& size,
                   const std::function<void(QPainter&)>& render);

// The background-picture helper of the family.
enum EEraseMode {
  eInstall,       // the rendered look becomes the background brush
  eInstallGiven,  // a given picture becomes the background brush
  eRefresh        // make sure a brush exists, then paint the look (inside a paint event)
};
void updateErasePixmap(QWidget* widget, EEraseMode mode, const QPixmap& look,
                       const std::function<void(QPainter&)>& paint = {});
// A transparent picture of size as the background brush (nothing for an empty size).
void installBlank(QWidget* widget, const QSize& size);

// A fraction of a span in double precision: 0 for an empty or inverted span.
double spanFraction(qint64 offset, qint64 span);

// The refer list: further named addresses a window-managed control watches.
// One notifier per entry (empty entries kept), children of the owner, bound
// on the owner's channel and connected to nothing; a rebuilt list deletes
// the notifiers it replaces.
class TReferList {
 public:
  const QString& text() const { return m_text; }
  bool isEmpty() const { return m_text.isEmpty(); }
  // Stores the text; an owner without an address of its own gets "FEkEffect/".
  void setText(TMemProxy& owner, const QString& text);
  // Rebuilds the notifiers when the owner is bound.
  void rebuild(TMemProxy& owner, QObject* parent);
  // Writes one record per resolved notifier (copy).
  void copy(const UINT8* data) const;
  int notifierCount() const { return m_notifiers.size(); }
  CSimpleNotifier* notifier(int i) const { return m_notifiers.value(i); }

 private:
  QString m_text;
  QList<QPointer<CSimpleNotifier>> m_notifiers;
};

// Reads one paste record; true with value set when it names the proxy's
// kind, element and parameter.
bool pasteRecord(const TMemProxy& proxy, const UINT8* data, int& value);
// Writes one copy record of value for the proxy's own parameter.
void copyRecord(const TMemProxy& proxy, const UINT8* data, int value);

// The value a process operation brings, from value (the model's): the
// default replaces it, a pasted record of the parameter replaces it, a copy
// writes a record of it; with altDefault the alternate default (else the
// default) replaces it for operation 4.
int operationValue(const TMemProxy& proxy, const UINT8* data, int operation, int value,
                   bool altDefault = false);
// The same for a ranged control: its range and value are read again first
// (the range under the guard).
int processValue(QAbstractSlider& slider, TMemProxy& proxy, const UINT8* data, int operation,
                 bool altDefault);

// The console's selected channel as a select key reads it.
using NS_SelectKey::selectedChannel;

// Makes a single-shot timer child of owner connected to slot on first use.
QTimer* singleShot(QTimer*& timer, QObject* owner, const char* slot);

// The answer of a yes/no question (Yes true): the shell's message box where
// the server has one; tests replace it.
using TQuestion = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
void setQuestion(const TQuestion& ask);
bool ask(TMemAPIBasic* server, QWidget* parent, const QString& title, const QString& text);

}  // namespace NS_Strip

#pragma once
// Free helpers shared by the server, window factories, effect editors and
// controls that make no widget (those are in binding/WidgetUtilities.h).
#include <QPixmap>
#include <QString>
#include <Qt>

namespace NS_Utilities {

// Shift, alt (option) and control only.
Qt::KeyboardModifiers modifierState();
bool checkSystemResources();
// The picture of that name; failing that, the one at folder + name (folder "./images/" when
// none is given), where an images folder relative to the application means the compiled-in
// tree ":/images/". A name that loads nowhere gives a null picture and, the first time, one
// warning naming it; an empty name gives a null picture quietly.
QPixmap loadPixmap(const QString& name, const QString* folder = nullptr);
// How many times loadPixmap found no picture for a non-empty name since the process began
// (every miss counts, also those it no longer warns about). Any thread.
long long missingPictureCount();
// Sizes the shared picture cache for the editor's windows (64 MB): one window's picture
// strips (the tape deck's alone exceed Qt's default 10 MB) stay cached between openings. Called
// once at start-up, after the application object exists.
void reservePictureCache();
void convertOnFly(QPixmap& out, const QPixmap& reference, const QPixmap& source,
                  const QString& key);
void milisecondDelay(long ms);

// A base holding one 32-bit counter, 0 at construction (the slider base of the
// fader and the image-strip controls count presses in progress with it).
class TStateCounter {
 public:
  int stateCounter() const { return m_stateCounter; }

 protected:
  qint32 m_stateCounter = 0;
};

}  // namespace NS_Utilities

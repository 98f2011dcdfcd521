#pragma once
// What the two control pages of the gallery share: the panel colours, stand-in
// pictures for names the artwork does not have, a row of captioned grabs
// written as one PNG, a panel-coloured cell, and small input and model helpers.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/LabelDisplay.h"
#include "gallery/Gallery.h"
#include "resources/Resources.h"
#include "server/MemAPI.h"
#include "shell/Fonts.h"

namespace NS_Gallery {

inline const QColor kPanel(0x2a, 0x2d, 0x31);
inline const QColor kCaption(0xb8, 0xbe, 0xc6);

// ------------------------------------------------------------ stand-ins
// Pictures that do not load from the resource tree (names the pages make up
// for a state the artwork has no picture for) are drawn here in a plain look.

inline QTemporaryDir& standInFolder() {
  static QTemporaryDir dir;
  return dir;
}

// How many times a stand-in was handed out: a sheet that showed one is left out, since it would
// show a picture the editor never shows.
inline int& standInsHandedOut() {
  static int count = 0;
  return count;
}

inline QString pictureFile(const QString& resource, const std::function<QImage()>& draw) {
  if (!QPixmap(resource).isNull()) return resource;
  ++standInsHandedOut();
  const QString path =
      standInFolder().filePath(QString(resource).remove(QStringLiteral(":/images/")));
  if (!QFile::exists(path)) draw().save(path);
  return path;
}

inline QPixmap picture(const QString& resource, const std::function<QImage()>& draw) {
  return QPixmap(pictureFile(resource, draw));
}

inline QImage blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// state 0 off, 1 on, 2 pressed.
inline QImage keyPicture(int w, int h, const QString& text, int state) {
  QImage image = blank(w, h);
  QPainter p(&image);
  const QColor fill = state == 1   ? QColor(0xff, 0x9a, 0x1f)
                      : state == 2 ? QColor(0xff, 0xd9, 0x8a)
                                   : QColor(0x50, 0x54, 0x5a);
  p.fillRect(0, 0, w, h, fill);
  p.setPen(state == 0 ? QColor(0xc8, 0xcc, 0xd2) : QColor(0x20, 0x20, 0x20));
  QFont f = p.font();
  f.setPixelSize(h >= 12 ? 9 : 7);
  p.setFont(f);
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
  return image;
}

// --------------------------------------------------------------- pages

// A row of cells, each a grab of a widget with a caption, written as one PNG.
class Page {
 public:
  void add(QWidget* cell, const QString& caption) {
    cell->ensurePolished();
    QApplication::processEvents();
    m_cells << qMakePair(cell->grab(), caption);
  }
  // Writes the row as name through the gallery's context; a row that showed a stand-in is left
  // out, and the run fails naming it.
  void save(gallery::GalleryContext& context, const QString& name) const {
    if (standInsHandedOut() != m_standIns) {
      context.leaveOut(name);
      return;
    }
    QFont f = QApplication::font();
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    int width = 12, height = 0;
    for (const auto& c : m_cells) {
      width += qMax(c.first.width(), fm.horizontalAdvance(c.second)) + 12;
      height = qMax(height, c.first.height());
    }
    QImage image(width, height + 12 + fm.height() + 12, QImage::Format_ARGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setFont(f);
    p.setPen(kCaption);
    int x = 12;
    for (const auto& c : m_cells) {
      const int w = qMax(c.first.width(), fm.horizontalAdvance(c.second));
      p.drawPixmap(x + (w - c.first.width()) / 2, 12 + height - c.first.height(), c.first);
      p.drawText(QRect(x, 12 + height + 4, w, fm.height()), Qt::AlignHCenter, c.second);
      x += w + 12;
    }
    p.end();
    context.save(image, name);
  }

 private:
  QList<QPair<QPixmap, QString>> m_cells;
  int m_standIns = standInsHandedOut();
};

// A panel-coloured cell holding one control and, above it, a value label.
struct Cell {
  explicit Cell(int w, int h) : widget(new QWidget) {
    widget->setFixedSize(w, h);
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, QColor(0x7c, 0xf0, 0xa0));
    widget->setPalette(pal);
    // The editor's window font, as the windows give their controls: pixels, whatever the dpi.
    widget->setFont(
        EditorFonts::formFont(QString::fromLatin1(NS_Resources::kWindowFontFamily), 10));
  }
  CLabelDisplay* label(int y, int w) {
    auto* l = new CLabelDisplay(widget.get(), "value");
    // In the cell's window font, whose U+20AC glyph is the infinity sign.
    l->setGeometry((widget->width() - w) / 2, y, w, 12);
    return l;
  }
  std::unique_ptr<QWidget> widget;
};

inline void press(QWidget* w, const QPoint& pos) {
  QMouseEvent e(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParam(element, param, channel, value, server.dirtyAllFlags(), ePostNone);
}

}  // namespace NS_Gallery

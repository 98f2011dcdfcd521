#include "shell/Fonts.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtDebug>

namespace {
EditorFontRegistrar g_registrar = nullptr;
}

void setEditorFontRegistrar(EditorFontRegistrar registrar) { g_registrar = registrar; }

bool registerEditorFonts() {
  if (!g_registrar) {
    qInfo("Editor fonts: no font registrar installed; the application font is used");
    return false;
  }
  if (!g_registrar()) {
    qWarning("Editor fonts: registration failed; the application font is used");
    return false;
  }
  return true;
}

namespace EditorFonts {

int formSize(const QFont& f) {
  if (f.pixelSize() > 0) return f.pixelSize();
  return qRound(f.pointSizeF());
}

void setFormSize(QFont& f, int points) {
  if (points > 0) f.setPixelSize(points);
}

QFont formFont(const QString& family, int points) {
  QFont f(family);
  setFormSize(f, points);
  return f;
}

void changeFontSize(int from, int to, QWidget* root) {
  if (!root) return;
  for (QObject* child : root->children())
    if (child->isWidgetType()) changeFontSize(from, to, static_cast<QWidget*>(child));
  if (!root->testAttribute(Qt::WA_SetFont)) return;
  QFont f = root->font();
  const int size = formSize(f);
  const int wanted = (to > 0 && (from == 0 || size == from)) ? to : size;
  if (wanted <= 0 || (f.pixelSize() == wanted)) return;
  f.setPixelSize(wanted);
  root->setFont(f);
}

void raiseWindowFonts(QWidget* window) {
  changeFontSize(8, 10, window);
  changeFontSize(14, 20, window);
}

void setFormFonts(QWidget* root) { changeFontSize(0, 0, root); }

int stretchWhere(const QFont& f, const std::function<bool(const QFont&)>& fits, int minStretch) {
  // From the face's own stretch down: a face condensed already is never widened.
  const int own = f.stretch() > 0 ? qMin(f.stretch(), 100) : 100;
  const int floor = qBound(1, minStretch, own);
  for (int stretch = own; stretch > floor; stretch -= 2) {
    QFont g = f;
    g.setStretch(stretch);
    if (fits(g)) return stretch;
  }
  return floor;
}

int stretchToFit(const QFont& f, const QStringList& texts, int width, int minStretch) {
  return stretchWhere(
      f,
      [&](const QFont& g) {
        const QFontMetrics fm(g);
        for (const QString& t : texts)
          if (fm.tightBoundingRect(t).width() > width) return false;
        return true;
      },
      minStretch);
}

QFont condensedToFit(const QFont& f, const QStringList& texts, int width) {
  const int stretch = stretchToFit(f, texts, width);
  if (stretch >= (f.stretch() > 0 ? qMin(f.stretch(), 100) : 100)) return f;
  QFont g = f;
  g.setStretch(stretch);
  return g;
}

}  // namespace EditorFonts

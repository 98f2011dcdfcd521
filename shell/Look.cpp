#include "shell/Look.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The colours of the editor's artwork: panels, raised parts, edges, ink.
const QColor kBase(0x15, 0x18, 0x1c);
const QColor kSurface(0x1e, 0x23, 0x29);
const QColor kRaised(0x2b, 0x32, 0x3a);
const QColor kEdgeHigh(0x44, 0x4e, 0x59);
const QColor kEdgeLow(0x0a, 0x0c, 0x0f);
const QColor kInk(0xc8, 0xd0, 0xd8);
const QColor kInkDim(0x7d, 0x88, 0x93);
const QColor kInkOff(0x4a, 0x53, 0x5c);
const QColor kSelection(0x31, 0x32, 0x77);
const QColor kSelectionInk(0xf0, 0xf3, 0xf5);
const QColor kLink(0x4c, 0xc8, 0xff);

}  // namespace

QPalette editorPalette() {
  QPalette p;
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = g == QPalette::Disabled;
    p.setColor(g, QPalette::Window, kSurface);
    p.setColor(g, QPalette::WindowText, off ? kInkOff : kInk);
    p.setColor(g, QPalette::Base, kBase);
    p.setColor(g, QPalette::AlternateBase, kSurface);
    p.setColor(g, QPalette::ToolTipBase, kRaised);
    p.setColor(g, QPalette::ToolTipText, kInk);
    p.setColor(g, QPalette::PlaceholderText, kInkDim);
    p.setColor(g, QPalette::Text, off ? kInkOff : kInk);
    p.setColor(g, QPalette::Button, kRaised);
    p.setColor(g, QPalette::ButtonText, off ? kInkOff : kInk);
    p.setColor(g, QPalette::BrightText, QColor(0xff, 0x4a, 0x3d));
    p.setColor(g, QPalette::Light, kEdgeHigh);
    p.setColor(g, QPalette::Midlight, kRaised.lighter(120));
    p.setColor(g, QPalette::Mid, kRaised.darker(130));
    p.setColor(g, QPalette::Dark, kEdgeLow);
    p.setColor(g, QPalette::Shadow, Qt::black);
    p.setColor(g, QPalette::Highlight, off ? kRaised : kSelection);
    p.setColor(g, QPalette::HighlightedText, off ? kInkDim : kSelectionInk);
    p.setColor(g, QPalette::Link, kLink);
    p.setColor(g, QPalette::LinkVisited, kLink.darker(130));
  }
  return p;
}

void applyEditorLook(QApplication& app) {
  // Fusion draws every Qt widget from the palette; a desktop theme's style
  // would keep its own light colours.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  const QPalette palette = editorPalette();
  app.setPalette(palette);
  for (QWidget* w : QApplication::allWidgets())
    if (auto* area = qobject_cast<QMdiArea*>(w)) area->setBackground(palette.brush(QPalette::Dark));
}

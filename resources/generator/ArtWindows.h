#pragma once
// Window backgrounds drawn from the places of the controls their windows lay over them.
#include <QPainter>
#include <QRect>
#include <QString>

#include "resources/generator/ArtPaint.h"

namespace artgen {

// The meter window's pages (by picture stem); false for any other stem.
bool drawMeterWindowPage(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art);
// The master section's background and its four meter frames (by picture stem); false for any
// other stem.
bool drawMasterSection(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                       const Art& art);
// The effect editor's level and gain-reduction panels (by picture stem); false for any other
// stem.
bool drawEffectMeterPanel(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                          const Art& art);
// The meter beds and scales of the Selected Channel's gate and compressor backgrounds (by
// picture stem); nothing for any other stem.
void drawChannelSectionMeters(QPainter& p, const QString& stem, const Theme& th, const Art& art);
// The header band of a Selected Channel section with its caption.
void drawChannelSectionHeader(QPainter& p, const QRect& r, const QString& stem,
                              const QString& caption, const Theme& th, const Art& art);
// The meter window's tab strip with tab i (0..4) shown.
void drawMeterWindowTabs(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art);
// Tab i of the meter window's strip: five equal tabs across the tab area.
QRect meterWindowTabRect(int i);

}  // namespace artgen

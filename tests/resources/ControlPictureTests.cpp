// The pictures of knobs and keys against the controls that show them, read from every form:
// a knob lights its value from where its values start (the centre of a signed one), and a key
// or toggle shows a key at rest before anything is pressed.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QDirIterator>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "model/ElementDesc.h"
#include "model/NameTable.h"
#include "resources/generator/ArtCaptions.h"
#include "resources/generator/KeyLabels.h"
#include "resources/generator/KnobRings.h"
#include "server/Utilities.h"
#include "tests/resources/ResourceFixture.h"

using artgen::KnobRing;

namespace {

// A widget of a form with its own properties (text of each property's value).
struct FormWidget {
  QString form;
  QString cls;
  QString name;
  QHash<QString, QString> props;
};

// Every widget of every window form.
const QVector<FormWidget>& formWidgets() {
  static const QVector<FormWidget> widgets = [] {
    QVector<FormWidget> out;
    QDirIterator it(QStringLiteral(VIREO_SOURCE_DIR "/windows"), {QStringLiteral("*.ui")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList forms;
    while (it.hasNext()) forms << it.next();
    forms.sort();
    for (const QString& path : forms) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << path.toStdString();
        continue;
      }
      QXmlStreamReader xml(&f);
      QVector<int> open;  // indexes into out of the widgets being read
      QString property;
      int depthInProperty = 0;
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
          if (xml.name() == QLatin1String("widget")) {
            FormWidget w;
            w.form = path.section(QLatin1Char('/'), -1);
            w.cls = xml.attributes().value(QLatin1String("class")).toString();
            w.name = xml.attributes().value(QLatin1String("name")).toString();
            out.append(w);
            open.append(out.size() - 1);
          } else if (xml.name() == QLatin1String("property") && !open.isEmpty() &&
                     property.isEmpty()) {
            property = xml.attributes().value(QLatin1String("name")).toString();
            depthInProperty = 0;
          } else if (!property.isEmpty()) {
            ++depthInProperty;
            if (depthInProperty == 1) {
              const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
              out[open.last()].props.insert(property, text);
              --depthInProperty;
            }
          }
        } else if (xml.isEndElement()) {
          if (xml.name() == QLatin1String("widget") && !open.isEmpty()) open.removeLast();
          if (xml.name() == QLatin1String("property")) property.clear();
        }
      }
      if (xml.hasError())
        ADD_FAILURE() << path.toStdString() << ": " << xml.errorString().toStdString();
    }
    return out;
  }();
  return widgets;
}

const artgen::ArtRow* manifestRow(const QString& name) {
  for (const artgen::ArtRow& row : restest::manifestRows())
    if (row.name == name) return &row;
  return nullptr;
}

// A picture name as a control names it: ":/images/x.png" or "x.png" below the path prefix.
QString pictureName(QString name, const QString& prefix) {
  name = name.trimmed();
  const QString root = QStringLiteral(":/images/");
  if (name.startsWith(root)) return name.mid(root.size());
  if (prefix.startsWith(root)) return prefix.mid(root.size()) + name;
  return name;
}

QImage picture(const QString& name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + name)
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

// ------------------------------------------------------------------------ knobs

// The values a dial holds, read from the console's parameter description.
enum class Values { Signed, FromZero, Any, Unknown };

// Limits of a parameter of the console's memory by its names; false when unknown.
bool limits(const QString& element, const QString& param, int* lo, int* hi) {
  NS_LookupUtility::element_s r;
  if (!NS_LookupUtility::lookup(r, element, param)) return false;
  const uint32_t number = mem_ElementFromKind(r.kind, r.index);
  if (number == 0xFFFFFFFFu) return false;
  const ElementDesc desc = mem_ElementDescriptions().GetIndElementDescPtr(number);
  if (r.param >= desc.NumParams()) return false;
  const ParamDesc& d = gParamDesc[desc.ParamRow(r.param)];
  *lo = d.minimum;
  *hi = d.maximum;
  return true;
}

Values valuesOf(const FormWidget& dial) {
  const QString address = dial.props.value(QStringLiteral("namedAddress"));
  if (address.isEmpty()) return Values::Any;  // bound in code to any parameter
  int lo = 0, hi = 0;
  // The first segment that names an element and a parameter.
  static const QRegularExpression named(QStringLiteral("(k\\w+)/(k\\w+)"));
  const QRegularExpressionMatch m = named.match(address);
  if (m.hasMatch() && m.captured(1) == QLatin1String("kEffect")) {
    // Effect parameters are raw words; the forms give the knobs' ranges.
    if (!dial.props.contains(QStringLiteral("minimum"))) return Values::Unknown;
    lo = dial.props.value(QStringLiteral("minimum")).toInt();
    hi = dial.props.value(QStringLiteral("maximum")).toInt();
  } else if (m.hasMatch()) {
    if (!limits(m.captured(1), m.captured(2), &lo, &hi)) return Values::Unknown;
  } else {
    // A segment that names an element alone ("FEkInputChannelPan", "0800=kAUXToMatrixPan"):
    // the values of its parameters.
    static const QRegularExpression element(QStringLiteral("(k\\w+)"));
    const QRegularExpressionMatch e = element.match(address);
    if (!e.hasMatch()) return Values::Unknown;
    NS_LookupUtility::element_s r;
    if (!NS_LookupUtility::lookup(r, e.captured(1))) return Values::Unknown;
    const uint32_t number = mem_ElementFromKind(r.kind, r.index);
    const ElementDesc desc = mem_ElementDescriptions().GetIndElementDescPtr(number);
    bool anySigned = false, anyFromZero = false;
    for (uint32_t p = 0; p < desc.NumParams(); ++p) {
      const ParamDesc& d = gParamDesc[desc.ParamRow(p)];
      (d.minimum < 0 && d.maximum > 0 ? anySigned : anyFromZero) = true;
    }
    return anySigned == anyFromZero ? Values::Unknown
                                    : (anySigned ? Values::Signed : Values::FromZero);
  }
  return lo < 0 && hi > 0 ? Values::Signed : Values::FromZero;
}

// The dials of the forms that show a knob strip, by the strip's name.
QHash<QString, QVector<const FormWidget*>> dialsByStrip() {
  QHash<QString, QVector<const FormWidget*>> out;
  for (const FormWidget& w : formWidgets()) {
    if (!w.cls.contains(QLatin1String("Dial"))) continue;
    const QString list = w.props.value(QStringLiteral("imageList"));
    if (list.isEmpty() || list.contains(QLatin1Char(';'))) continue;
    const QString name = pictureName(list, w.props.value(QStringLiteral("pathPrefix")));
    const artgen::ArtRow* row = manifestRow(name);
    if (row && row->role == QLatin1String("knob-strip")) out[name].append(&w);
  }
  return out;
}

// The lit pixels of a ring in frame i of a vertical strip: strongly coloured ones (caps, pointers
// and the unlit track are grey, white or black), as offsets from the frame's centre.
QVector<QPointF> litPixels(const QImage& strip, int frames, int i) {
  const int h = strip.height() / frames;
  QVector<QPointF> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < strip.width(); ++x) {
      const QColor c = QColor::fromRgba(strip.pixel(x, i * h + y));
      if (c.alpha() > 128 && c.hsvSaturationF() > 0.5 && c.valueF() > 0.4)
        out.append(QPointF(x + 0.5 - strip.width() / 2.0, y + 0.5 - h / 2.0));
    }
  return out;
}

// The strips that dials of both kinds name, with the knob of the same look lit from the centre
// that a signed dial shows in its place (the dial's own choice, tested in the controls' tests).
const QHash<QString, QString>& centreTwins() {
  static const QHash<QString, QString> twins = {
      {QStringLiteral("CH_19_strip.png"), QStringLiteral("CH_19PAN_strip.png")}};
  return twins;
}

// The compass angles (clockwise from straight up) the lit pixels of a frame span, as [first,
// last]; an empty span {1, 0} when nothing is lit. The ring never crosses straight down, so the
// angles run on without a jump.
std::pair<double, double> litSpan(const QVector<QPointF>& pixels) {
  double lo = 1, hi = 0;
  for (const QPointF& p : pixels) {
    const double a = qRadiansToDegrees(std::atan2(p.x(), -p.y()));
    if (lo > hi) {
      lo = hi = a;
    } else {
      lo = qMin(lo, a);
      hi = qMax(hi, a);
    }
  }
  return {lo, hi};
}

}  // namespace

// Each dial of a form lights what it holds as its strip is drawn: a signed value (gain, pan,
// balance, whose limits lie either side of 0) from the centre, a value from zero (a level, a
// time) from the minimum. A strip that both kinds name is lit from the minimum and has a twin lit
// from the centre for its signed dials; a dial bound in code to any parameter names such a strip
// and chooses by its limits.
TEST(KnobPictures, EveryDialOfTheFormsLightsItsValuesFromWhereTheyStart) {
  for (auto twin = centreTwins().begin(); twin != centreTwins().end(); ++twin) {
    const artgen::ArtRow *a = manifestRow(twin.key()), *b = manifestRow(twin.value());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->width == b->width && a->height == b->height && a->frames == b->frames);
    EXPECT_EQ(artgen::knobStripRing(artgen::stemOf(b->name)), KnobRing::FromCentre);
  }
  NS_LookupUtility::AddRef();
  const auto strips = dialsByStrip();
  int checked = 0;
  for (auto it = strips.begin(); it != strips.end(); ++it) {
    const KnobRing ring = artgen::knobStripRing(artgen::stemOf(it.key()));
    for (const FormWidget* dial : it.value()) {
      SCOPED_TRACE(
          (dial->form + QLatin1Char(' ') + dial->name + QLatin1Char(' ') + it.key()).toStdString());
      const Values v = valuesOf(*dial);
      ++checked;
      if (ring == KnobRing::Undecided) continue;  // an add-on editor's hardware knob: no ring
      if (centreTwins().contains(it.key())) {
        EXPECT_EQ(ring, KnobRing::FromMinimum);  // the dial picks the twin by its own limits
      } else if (v == Values::Any) {
        ADD_FAILURE() << "a dial of any parameter names a strip without a twin";
      } else if (ring == KnobRing::FromCentre) {
        EXPECT_EQ(v, Values::Signed);
      } else if (ring == KnobRing::FromMinimum) {
        EXPECT_EQ(v, Values::FromZero);
      }
    }
  }
  NS_LookupUtility::Release();
  EXPECT_GT(checked, 100);
}

// The hue (degrees) most of the lit pixels of a strip's last frame share.
int litHue(const QImage& strip, int frames) {
  const int h = strip.height() / frames;
  QVector<int> hues;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < strip.width(); ++x) {
      const QColor c = QColor::fromRgba(strip.pixel(x, (frames - 1) * h + y));
      if (c.alpha() > 128 && c.hsvSaturationF() > 0.5 && c.valueF() > 0.4) hues.append(c.hsvHue());
    }
  if (hues.isEmpty()) return -1;
  std::nth_element(hues.begin(), hues.begin() + hues.size() / 2, hues.end());
  return hues[hues.size() / 2];
}

// Every knob strip of a ring knob lights an arc that runs in every frame from its origin (the
// start of the sweep, or the top for a signed value) to the pointer's angle, nothing lit where the
// pointer stands at the origin; the console's windows light their rings in one colour (the
// surround editor's LFE knob stands beside its DIV knobs). The add-on editors' knobs copy
// hardware knobs, which carry a tick scale round the cap and no lit ring.
TEST(KnobPictures, EveryRingStripLightsAnArcFromItsOriginToThePointerInEveryFrame) {
  const int consoleHue = litHue(picture(QStringLiteral("CH_19_strip.png")), 31);
  ASSERT_GE(consoleHue, 0);
  int strips = 0;
  for (const artgen::ArtRow& row : restest::manifestRows()) {
    if (row.role != QLatin1String("knob-strip") || row.layout != artgen::Layout::VerticalStrip)
      continue;
    const KnobRing ring = artgen::knobStripRing(artgen::stemOf(row.name));
    if (ring == KnobRing::Undecided) {
      static const QRegularExpression addOn(
          QStringLiteral("^(DualPhaser/|VintagePhaser/|Zud100/|Rede260Vo|SSCompVo|VEQVo)"));
      EXPECT_TRUE(addOn.match(row.name).hasMatch()) << row.name.toStdString() << ": no ring";
      continue;
    }
    SCOPED_TRACE(row.name.toStdString());
    ASSERT_NE(ring, KnobRing::PointerOnly);
    ++strips;
    const QImage strip = picture(row.name);
    ASSERT_FALSE(strip.isNull());
    const int n = row.frames;
    if (!row.name.contains('/')) {
      EXPECT_NEAR(litHue(strip, n), consoleHue, 8);
    }
    // A pixel of the ring spans this many degrees, and the flat ends of the ring blur by one.
    const double slack = 4 + qRadiansToDegrees(1.5 / (strip.width() / 2.0 - 2));
    for (int i = 0; i < n; ++i) {
      const double pointer = -135.0 + 270.0 * i / (n - 1);
      const double origin = ring == KnobRing::FromCentre ? 0.0 : -135.0;
      const auto span = litSpan(litPixels(strip, n, i));
      if (qAbs(pointer - origin) < slack) {
        EXPECT_TRUE(span.first > span.second || span.second - span.first < 2 * slack)
            << "frame " << i;
        continue;
      }
      ASSERT_LE(span.first, span.second) << "frame " << i << ": nothing lit";
      EXPECT_NEAR(span.first, qMin(origin, pointer), slack) << "frame " << i;
      EXPECT_NEAR(span.second, qMax(origin, pointer), slack) << "frame " << i;
    }
  }
  EXPECT_GE(strips, 12);
}

// The fixed-level picture a send shows while it is on is the frame of the level strip its name
// gives (frame 25 of 31, counted from 1): the same pointer and the same lit ring.
TEST(KnobPictures, TheFixedLevelPictureIsTheFrameOfTheLevelStripItNames) {
  const QImage fixed = picture(QStringLiteral("4434_CHgt_8-25.png"));
  const QImage strip = picture(QStringLiteral("CHgt_8_strip.png"));
  ASSERT_FALSE(fixed.isNull());
  ASSERT_EQ(strip.height(), 31 * fixed.height());
  const QImage frame = strip.copy(0, 24 * fixed.height(), fixed.width(), fixed.height());
  int differing = 0;
  for (int y = 0; y < fixed.height(); ++y)
    for (int x = 0; x < fixed.width(); ++x) {
      const QRgb a = fixed.pixel(x, y), b = frame.pixel(x, y);
      if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 24)
        ++differing;
    }
  EXPECT_LE(differing, 5);  // a few smoothed pixels at the ring's end may differ
}

// ------------------------------------------------------------------------- keys

namespace {

// A picture a control shows before anything is pressed or switched on.
struct RestPicture {
  QString control;  // form and object name, or source file
  QString picture;
};

// The first picture of every list of every key and toggle of the forms, and of the keys the
// windows make in code.
QVector<RestPicture> restPictures() {
  QVector<RestPicture> out;
  for (const FormWidget& w : formWidgets()) {
    const QString who = w.form + QLatin1Char(' ') + w.name;
    const QString prefix = w.props.value(QStringLiteral("pathPrefix"));
    auto add = [&](const QString& name) {
      if (!name.trimmed().isEmpty()) out.append({who, pictureName(name, prefix)});
    };
    if (w.cls == QLatin1String("CToggleControl")) {
      // Off shows the first frame of each category.
      const QStringList list = w.props.value(QStringLiteral("imageList")).split(QLatin1Char(';'));
      const int categories = qMax(1, w.props.value(QStringLiteral("nImageCategories")).toInt());
      const int n = list.size() / categories;
      for (int c = 0; c < categories && n > 0; ++c) add(list.value(c * n));
    } else if (w.cls == QLatin1String("COnOffButton") || w.cls == QLatin1String("CRadioButton")) {
      add(w.props.value(QStringLiteral("offState")));
    } else if (w.cls.endsWith(QLatin1String("Images")) || w.cls == QLatin1String("CCircleButton") ||
               w.cls == QLatin1String("CPositionMarkButton")) {
      add(w.props.value(QStringLiteral("image")));  // a strip: its first frame
    } else if (w.cls == QLatin1String("CCompositeRouter")) {
      for (const char* key : {"offImageList", "offImageList2"})
        for (const QString& name :
             w.props.value(QLatin1String(key)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
          add(name);
    } else if (w.cls == QLatin1String("CCompositeAux")) {
      add(w.props.value(QStringLiteral("offPreFader")));
      add(w.props.value(QStringLiteral("offPostFader")));
    }
  }
  // Keys made in code name their off picture literally.
  static const QRegularExpression offState(
      QStringLiteral("setOffState\\(QPixmap\\(QStringLiteral\\(\"([^\"]+)\"\\)\\)\\)"));
  QDirIterator it(QStringLiteral(VIREO_SOURCE_DIR "/windows"), {QStringLiteral("*.cpp")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = offState.globalMatch(text); m.hasNext();)
      out.append({path.section(QLatin1Char('/'), -1), pictureName(m.next().captured(1), {})});
  }
  return out;
}

}  // namespace

// A key at rest looks at rest: the first picture of every list of every key and toggle (the one
// a push key shows until it is pressed, a switch while off) is never drawn lit or pressed.
TEST(KeyPictures, EveryKeyAndToggleShowsAKeyAtRestFirst) {
  const QVector<RestPicture> rest = restPictures();
  EXPECT_GT(rest.size(), 300);
  for (const RestPicture& r : rest) {
    SCOPED_TRACE((r.control + QLatin1Char(' ') + r.picture).toStdString());
    const artgen::ArtRow* row = manifestRow(r.picture);
    ASSERT_TRUE(row);
    EXPECT_NE(row->role, QLatin1String("button-on"));
    EXPECT_NE(row->role, QLatin1String("button-down"));
    EXPECT_NE(row->role, QLatin1String("button-disabled"));
  }
}

namespace {

// The words of an object name: "rede_swKneeButton_1" gives rede, sw, knee, button, 1.
QStringList nameWords(const QString& name) {
  static const QRegularExpression word(QStringLiteral("[A-Z]?[a-z]+|[A-Z]+(?![a-z])|\\d+"));
  QStringList out;
  for (auto m = word.globalMatch(name); m.hasNext();) out << m.next().captured().toLower();
  return out;
}

// Whether a key's word names what the control does, as its object name says: a word of the
// label begins a word of the name or the other way round ("SEL" and "select", "HOLD" and
// "peekHold"). A name the form left at its class's default ("cOnOffButton") says nothing
// against it.
bool nameCarriesWord(const FormWidget& w, const QString& word) {
  QString bare = w.name;
  bare.remove(QRegularExpression(QStringLiteral("[_\\d]+$")));
  if (bare.compare(w.cls, Qt::CaseInsensitive) == 0) return true;
  const QStringList names = nameWords(w.name);
  for (const QString& l :
       word.toLower().split(QRegularExpression(QStringLiteral("[^a-z0-9]+")), Qt::SkipEmptyParts))
    for (const QString& n : names)
      if (n.startsWith(l) || (n.size() > 1 && l.startsWith(n))) return true;
  return false;
}

// Every key picture of the forms with the controls that show it.
QHash<QString, QVector<const FormWidget*>> keysByPicture() {
  QHash<QString, QVector<const FormWidget*>> out;
  for (const FormWidget& w : formWidgets()) {
    const QString prefix = w.props.value(QStringLiteral("pathPrefix"));
    QSet<QString> names;
    for (auto it = w.props.cbegin(); it != w.props.cend(); ++it)
      for (const QString& part : it.value().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (part.trimmed().endsWith(QLatin1String(".png"))) names.insert(pictureName(part, prefix));
    for (const QString& name : names) {
      const artgen::ArtRow* row = manifestRow(name);
      if (row && artgen::drawnAsKey(*row)) out[name].append(&w);
    }
  }
  return out;
}

}  // namespace

// A key picture that controls of different meanings share (the Rede260's knee and link
// switches, the room editor's delay and smooth keys that the auto-doppler shows as its doppler
// and auto-mute keys) carries no word: each window's panel names its own key, with a caption
// over the key's column or beside it in its row. A word on a shared key names what every
// control showing it does.
TEST(KeyPictures, AKeyThatControlsOfDifferentMeaningsShareCarriesNoWordThePanelsNameThem) {
  QVector<artgen::CaptionRow> captions;
  QString error;
  ASSERT_TRUE(
      artgen::parseCaptions(restest::readSourceFile(QStringLiteral("resources/captions.tsv")),
                            QStringLiteral("captions.tsv"), &captions, &error))
      << error.toStdString();
  const artgen::DotText text(restest::glyphTable());
  QHash<QString, QHash<QString, QRect>> rectsOf;  // by form and origin
  auto rects = [&](const artgen::CaptionRow& c) -> const QHash<QString, QRect>& {
    const QString key = c.form + QLatin1Char(' ') + c.origin;
    if (!rectsOf.contains(key)) {
      QString why;
      EXPECT_TRUE(artgen::formRects(restest::readSourceFile(c.form), c.origin, &rectsOf[key], &why))
          << why.toStdString();
    }
    return rectsOf[key];
  };
  // Whether a caption of the control's window names it.
  auto named = [&](const FormWidget& w) {
    for (const artgen::CaptionRow& c : captions) {
      if (c.form.section(QLatin1Char('/'), -1) != w.form) continue;
      const QHash<QString, QRect>& r = rects(c);
      QRect control;
      QString why;
      if (!r.contains(w.name) || !artgen::controlRect(r, c.control, &control, &why)) continue;
      const QRect key = r.value(w.name);
      const QRect box = artgen::placeCaption(text, c.text, control, c.side).box;
      const bool overColumn =
          box.right() >= key.left() && box.left() <= key.right() && box.bottom() < key.top();
      const bool besideRow = box.bottom() >= key.top() && box.top() <= key.bottom() &&
                             key.adjusted(-5, 0, 5, 0).intersects(box);
      if (overColumn || besideRow) return true;
    }
    return false;
  };

  const auto keys = keysByPicture();
  int shared = 0, blank = 0;
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
    if (it.value().size() < 2) continue;
    ++shared;
    SCOPED_TRACE(it.key().toStdString());
    const artgen::KeyFace face = artgen::keyFace(*manifestRow(it.key()));
    if (!face.icon.isEmpty()) continue;  // a symbol, not a word
    const QString word = face.text;
    if (!word.isEmpty()) {
      // Controls of one meaning show it alike: all named by the word, or none (a pre/post
      // switch showing PRE); a word some of them carry and others not names one of them only.
      const auto carries = [&](const FormWidget* w) { return nameCarriesWord(*w, word); };
      const bool some = std::any_of(it.value().begin(), it.value().end(), carries);
      for (const FormWidget* w : it.value())
        EXPECT_TRUE(!some || carries(w)) << "'" << word.toStdString() << "' on "
                                         << w->form.toStdString() << " " << w->name.toStdString();
      continue;
    }
    ++blank;
    for (const FormWidget* w : it.value())
      EXPECT_TRUE(named(*w)) << "no caption names " << w->form.toStdString() << " "
                             << w->name.toStdString();
  }
  EXPECT_GT(shared, 20);
  EXPECT_GE(blank, 4);  // the Rede260's two knee pictures, the delay and smooth strips
}

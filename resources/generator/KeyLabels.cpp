#include "resources/generator/KeyLabels.h"

#include <QRegularExpression>

namespace artgen {

namespace {

QString iconForToken(const QString& t) {
  static const QHash<QString, QString> map = {
      {"fwd", "fwd"},     {"fbk", "fbk"},  {"lop", "loop"},   {"pth", "path"},
      {"ccle", "circle"}, {"omn", "omni"}, {"nar", "narrow"}, {"wid", "wide"},
      {"ply", "play"},    {"stp", "stop"}, {"rwd", "rtz"},    {"spv", "scope"}};
  return map.value(t);
}

// Shorter forms of words that no key face holds with its glyphs apart.
const QHash<QString, QStringList>& shortForms() {
  static const QHash<QString, QStringList> forms = {
      // The master section's 33 x 11 sound-mode key holds 27 columns of micro capitals.
      {"SURROUND", {"SURR"}},
      // The strips' 27 x 9 insert key holds 21 columns two clear of its rim.
      {"INSERT", {"INS"}},
      // The router's 9 x 8 keys hold seven columns clear of their edges: "LFE" needs eight
      // with its glyphs apart.
      {"LFE", {"LF"}},
      // The 38 x 14 keys hold 30 columns two clear of their bevel: "LIBRARY" needs 34 in the
      // four-column capitals that every other word of those keys fits.
      {"LIBRARY", {"LIB"}},
      // The room editor's 31 x 18 time-code trigger key holds 23 columns: "TC TRIG" needs 26 in
      // the micro capitals with its words a space apart.
      {"TC TRIG", {"TC TRG"}},
  };
  return forms;
}

// Keys drawn flat, without a bevel, though they are large enough for one.
bool flatKey(const QString& stem) {
  // The Selected Channel router's 13 x 12 keys: a bevel leaves seven columns, too few for
  // "LFE" spaced. Its bus-number keys (1-8) share the surround keys' places, and in 6.1 the
  // eighth stands among them: every key of the router is drawn alike.
  // The master section's 33 x 11 sound-mode keys: a bevel leaves one clear row above and below
  // their words, flat they keep two.
  // The Library window's 40 x 14 file keys: a bevel leaves 32 columns two clear of it, and "SAVE
  // AS" needs 33 in the four-column capitals the window's other keys are labelled in.
  static const QRegularExpression flat(QStringLiteral(
      "^(LY_R.*_big|41[2-9][0-2]_CH_([6-9]|1[0-3])-[1-3]|13[12][0-2]_Tmm_1[01]-[1-3]_2|"
      "lib_btn_(open|close|save|saveas)-[1-3])$"));
  return flat.match(stem).hasMatch();
}

}  // namespace

KeyFace keyFace(const ArtRow& row) {
  KeyFace f;
  const QString low = stemOf(row.name).toLower();
  f.flat = flatKey(stemOf(row.name));
  QString label = plainLabel(row.label);
  static const QHash<QString, QString> iconLabels = {{"speaker", "speaker"},
                                                     {"rear speaker", "speaker-rear"},
                                                     {"no speaker", "no-speaker"},
                                                     {"<", "left"},
                                                     {">", "right"},
                                                     {"+", "plus"},
                                                     {"-", "minus"}};
  if (iconLabels.contains(label)) {
    f.icon = iconLabels.value(label);
    return f;
  }
  if (QRegularExpression(QStringLiteral("psw_tc[s12e](_|$)")).match(low).hasMatch()) {
    // Capture buttons: round, marked with the point they capture.
    f.round = true;
    const QString kind = low.section(QLatin1String("psw_"), 1).left(3);
    f.text = kind == QLatin1String("tcs")   ? QStringLiteral("S")
             : kind == QLatin1String("tc1") ? QStringLiteral("1")
             : kind == QLatin1String("tc2") ? QStringLiteral("2")
                                            : QStringLiteral("E");
    if (row.name.startsWith(QLatin1String("AutoDoppler/")) && kind == QLatin1String("tc2"))
      f.text = QStringLiteral("T");
    return f;
  }
  // The vintage EQ's FLAT key is a lamp too small to hold its word inside its disc: the panel
  // carries the word (the caption table).
  if (low.startsWith(QLatin1String("veqsw")) || low.startsWith(QLatin1String("twvuadjust")) ||
      low.startsWith(QLatin1String("veqflatsw"))) {
    f.round = true;
    return f;
  }
  if (low.startsWith(QLatin1String("sscomp"))) f.round = true;
  if (label.startsWith(QLatin1String("EQ type ")))
    label = label.endsWith('1') ? QStringLiteral("TYPE I") : QStringLiteral("TYPE II");
  if (label.endsWith(QLatin1String(" dB"))) label.chop(3);
  if (label.startsWith(QLatin1String("band "))) label.clear();
  if (low.contains(QLatin1String("psw_"))) {
    const QString token = low.section('_', -1);
    f.icon = iconForToken(token);
    // A key the table gives no label names itself by its token; one whose label says it
    // carries no word (a picture keys of two meanings share) stays blank.
    if (f.icon.isEmpty() && row.label.isEmpty()) label = token.toUpper();
  }
  if (f.icon.isEmpty()) f.text = label;
  return f;
}

bool drawnAsKey(const ArtRow& row) {
  if (row.role.startsWith(QLatin1String("button-")) && row.role != QLatin1String("button-strip"))
    return true;
  if (row.role != QLatin1String("button-strip")) return false;
  // Strips of foot switches and of round direction buttons are not keys.
  if (stemOf(row.name).toLower().contains(QLatin1String("foot"))) return false;
  const bool direction =
      row.frameWidth() >= 60 && row.frameHeight() >= 60 && (row.frames == 3 || row.frames == 5);
  return !direction;
}

namespace {
// The Library window's protect key stands below the side column's slots and brings its own: its
// 53 x 21 picture is a slot as the column's, with a key in it where the store key stands in its
// slot (two rows under the slot's top, 18 rows high), widened to hold "PROTECT" three clear columns
// inside its bevel, in the middle of the slot's well (two columns of well at either side).
bool slottedKey(const ArtRow& row) {
  return stemOf(row.name).startsWith(QLatin1String("lib_btn_protect-"));
}
}  // namespace

QRect keySlot(const ArtRow& row, const QRect& frame) { return slottedKey(row) ? frame : QRect(); }

QRect keyRect(const ArtRow& row, const QRect& frame) {
  const QString s = stemOf(row.name);
  if (slottedKey(row)) return QRect(frame.x() + 5, frame.y() + 2, frame.width() - 11, 18);
  // The master section's layer keys stand one above the other 10 pixels apart in 11-pixel
  // pictures: the face takes the top 9 rows, so a key never covers the one below and a clear
  // row of the panel stands between the two (faces 10 rows high met edge to edge).
  if (row.role != QLatin1String("button-strip") &&
      QRegularExpression(QStringLiteral("^MS_(1_16|17_32|Master|remote)")).match(s).hasMatch())
    return frame.adjusted(0, 0, 0, -2);
  // The field rotation's group frames show fewer columns of some keys than their pictures
  // hold (CAV and CLV 24 of 26, the radius and offset LOOP keys 28 and 29 of 31): the face
  // ends at the frame's edge, so its whole bevel shows.
  static const QHash<QString, int> kShownWidth = {{QStringLiteral("frot_psw_cav"), 24},
                                                  {QStringLiteral("frot_psw_clv"), 24},
                                                  {QStringLiteral("frot_psw_rdp_lop"), 28},
                                                  {QStringLiteral("frot_psw_ofp_lop"), 29}};
  const int shown = kShownWidth.value(s, frame.width());
  if (shown < frame.width()) return QRect(frame.topLeft(), QSize(shown, frame.height()));
  return frame;
}

// A bevel leaves a key of ten rows six for its face: too few for a label of five rows with a
// clear row above and below, so such a key has a rim alone.
bool tinyKey(const QRect& key) { return key.height() <= 10 || key.width() <= 9; }

bool openKey(const QRect& key) { return tinyKey(key) && key.height() <= 8; }

QRect keyLabelArea(const QRect& key, const KeyFace& face) {
  // A round key's face lies 1.7 pixels inside its rectangle.
  if (face.round) return key.adjusted(2, 2, -2, -2);
  if (openKey(key)) return key.adjusted(1, 2, -1, -1);
  // Rim, two clear columns and a clear row inside it: the flat keys are flat to hold their
  // words so.
  if (face.flat) return key.adjusted(3, 2, -3, -2);
  // Rim, two clear columns and a clear row inside it.
  if (tinyKey(key)) return key.adjusted(3, 2, -3, -2);
  // Rim, bevel, and two clear columns inside the bevel (the row above and below the label
  // centred in it: the keys are the windows' size, most too short for two).
  return key.adjusted(4, 2, -4, -2);
}

QRegion keyFaceRegion(const QRect& key, const KeyFace& face) {
  // A round face blends into its rim over its outer pixel.
  if (face.round) return QRegion(key.adjusted(3, 3, -3, -3), QRegion::Ellipse);
  if (openKey(key)) return QRegion(key.adjusted(0, 1, 0, 0));
  if (face.flat || tinyKey(key)) return QRegion(key.adjusted(1, 1, -1, -1));
  return QRegion(key.adjusted(2, 2, -2, -2));
}

QString keyFamily(const ArtRow& row) {
  // Keys of one size in one window's folder read as one kind of key wherever they stand: one
  // face for all their labels, whatever series their pictures belong to (a key's off and on
  // pictures may come from two series, the Selected Channel's on keys from three).
  const QString folder = row.name.contains('/') ? row.name.section('/', 0, -2) : QString();
  // The Library window's keys, of three sizes, are one family: one face for every legend of the
  // window.
  if (folder == QLatin1String("Library")) return folder;
  const QString family =
      QStringLiteral("%1@%2x%3").arg(folder).arg(row.frameWidth()).arg(row.frameHeight());
  // Keys that stand in one row with keys of another size take their face, so that the row
  // reads in one face: the patch editor's AUTO SETUP and ALL CLEAR beside its LIBRARY key, the
  // Selected Channel's AUX PRE and ON keys beside its routing keys, the meter window's PEAK
  // HOLD key beside its mode keys.
  static const QHash<QString, QString> kRowOf = {
      {QStringLiteral("@61x14"), QStringLiteral("@38x14")},
      {QStringLiteral("@35x13"), QStringLiteral("@38x14")},
      {QStringLiteral("@59x14"), QStringLiteral("@46x14")}};
  return kRowOf.value(family, family);
}

QStringList keyWordForms(const QString& word) {
  return QStringList{word} + shortForms().value(word);
}

namespace {

// The meter window's keys hold two words in keys little wider than the words: the family keeps
// a wider form (the main face, or the round O of the four-column capitals) only where its words
// leave two more clear columns at each side.
int extraRoom(const QString& family) { return family == QLatin1String("@46x14") ? 2 : 0; }

}  // namespace

KeyLabelFaces::KeyLabelFaces(const QVector<ArtRow>& rows, const DotText& text) : m_text(text) {
  // A family keeps the main face when every one of its words (or a shorter form) fits it, else
  // the main capitals' four-column forms (as tall, so a family in them stands beside one in
  // the main face at one size), else the micro capitals: keys side by side read in one face, so
  // a word that needs the micro capitals takes the whole family into them.
  const GlyphSet* const faces[] = {text.mainStyle().set, text.condensedStyle().set,
                                   text.microStyle().set};
  QHash<QString, int> face;  // the smallest face each family needs so far
  for (const ArtRow& row : rows) {
    if (!drawnAsKey(row)) continue;
    const KeyFace f = keyFace(row);
    if (f.text.isEmpty() || !f.icon.isEmpty() || f.toggle) continue;
    const QString family = keyFamily(row);
    const int roomier = extraRoom(family);
    const QRect area =
        keyLabelArea(keyRect(row, QRect(0, 0, row.frameWidth(), row.frameHeight())), f)
            .adjusted(roomier, 0, -roomier, 0);
    int k = 0;
    while (k < 3 && !fitsSpaced(faces[k], f.text, area.size())) ++k;
    if (k < 3) face[family] = qMax(face.value(family, 0), k);
  }
  for (auto it = face.constBegin(); it != face.constEnd(); ++it)
    m_faces.insert(it.key(), faces[it.value()]);
}

QVector<TextStyle> KeyLabelFaces::spacedStyles(const GlyphSet* set, const QString& text) const {
  const bool micro = set == m_text.microStyle().set;
  TextStyle base = set == m_text.mainStyle().set ? m_text.mainStyle()
                   : micro                       ? m_text.microStyle()
                                                 : m_text.condensedStyle();
  if (micro && !m_text.microCovers(text)) return {};
  QVector<TextStyle> styles{base};
  if (!micro && base.set == m_text.condensedStyle().set) {
    // A word with an O takes the round one where it fits, else the four-column oval.
    TextStyle round = base;
    round.roundO = true;
    styles = QVector<TextStyle>{round, base};
  }
  if (micro) {
    TextStyle narrow = base;
    narrow.narrow = true;  // two-column forms of a few capitals
    styles = QVector<TextStyle>{base, narrow};
  }
  // Words keep the face's own space between them: closer, two words read as one ("MIDICLK"). A
  // label that cannot keep its clear columns so takes the next narrower face.
  return styles;
}

bool KeyLabelFaces::fits(const QString& text, const TextStyle& style, const QSize& area) const {
  // The main capitals (and their four-column forms) keep a clear row above and below them.
  const int rows = m_text.capHeight(style) + (style.set == m_text.microStyle().set ? 0 : 2);
  return m_text.width(text, style) <= area.width() && rows <= area.height();
}

bool KeyLabelFaces::fitsSpaced(const GlyphSet* set, const QString& word, const QSize& area) const {
  for (const QString& form : keyWordForms(word))
    for (const TextStyle& s : spacedStyles(set, form))
      if (fits(form, s, area)) return true;
  return false;
}

KeyLabelFaces::Label KeyLabelFaces::label(const ArtRow& row, const QString& word,
                                          const QSize& area) const {
  const GlyphSet* set = m_faces.value(keyFamily(row), m_text.microStyle().set);
  // A key without a rim (the router's 9 x 8 keys) has its face for a frame: its label keeps a
  // clear column inside the face's edge columns where a form fits so ("LF" in the narrow
  // capitals), else takes the narrowest form that fits at all ("Ls" in six columns, "Rs" and
  // "Bs" in seven: the small s is three columns wide, as narrower its bends read as a z).
  const bool rimless = openKey(keyRect(row, QRect(0, 0, row.frameWidth(), row.frameHeight())));
  const QSize clear = rimless ? area - QSize(2, 0) : area;
  const QSize roomier = clear - QSize(2 * extraRoom(keyFamily(row)), 0);
  for (const QString& form : keyWordForms(word)) {
    for (const TextStyle& s : spacedStyles(set, form))
      if (fits(form, s, s.roundO ? roomier : clear)) return Label{form, s, true};
  }
  // A word the family's face does not hold spaced takes the micro capitals.
  if (set != m_text.microStyle().set)
    for (const QString& form : keyWordForms(word))
      for (const TextStyle& s : spacedStyles(m_text.microStyle().set, form))
        if (fits(form, s, clear)) return Label{form, s, true};
  if (rimless)
    for (const QString& form : keyWordForms(word)) {
      Label best;
      for (const TextStyle& s : spacedStyles(set, form))
        if (fits(form, s, area) &&
            (!best.fits || m_text.width(form, s) < m_text.width(best.text, best.style)))
          best = Label{form, s, true};
      if (best.fits) return best;
    }
  return Label{word, m_text.fit(word, area.width(), area.height()), false};
}

}  // namespace artgen

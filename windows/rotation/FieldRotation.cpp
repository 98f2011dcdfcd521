/*
 * Runs the window that edits a field rotation, leaving the values themselves to the bound fields.
 * Circle buttons work by changing a field's value, and the static lookup and setup functions
 * translate between stored indices and the text shown or typed. The Edit and Key buttons select
 * one of three parameter sets; editKeyChangeSlot then moves the same controls to that set's
 * addresses and tells the scope to follow. postInitialize must have attached a server before a set
 * can be switched, and it also brings the surround display and the degree step up to date.
 */
#include "windows/rotation/FieldRotation.h"

#include <QDebug>
#include <cmath>

#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"

namespace {
constexpr int kSurroundElement = 19;

// A typed number (CEditSlider's rule) as a double; false when it is none.
bool number(QString text, double& out) {
  if (!CEditSlider::isNumeric(text)) return false;
  bool ok = false;
  out = text.toDouble(&ok);
  return ok && std::isfinite(out);
}

// The parameter of each control in the Edit, Key 1 and Key 2 sets.
struct EditSetAddresses {
  int radius, rratio, offsetH, offsetV;
};
// These are the numbers in the kEffectParam names, not the raw indices the scope reads with:
// radius of the Edit set is name 5 here but raw 20 there.
constexpr EditSetAddresses kSets[3] = {{5, 6, 7, 8}, {12, 16, 20, 21}, {13, 17, 24, 25}};
QString fx(int n) { return QStringLiteral("FEkEffect/kEffectParam%1").arg(n); }
}  // namespace

const char* const FieldRotation::degreeStepTexts[11] = {"1",  "2",  "3",  "6",  "10", "20",
                                                        "30", "45", "60", "90", "120"};
const char* const FieldRotation::degreePageStepTexts[11] = {"10", "20", "30",  "60",  "60", "60",
                                                            "60", "90", "120", "180", "240"};
const char* const FieldRotation::distanceTexts[11] = {"OFF", "1", "2", "3", "4", "5",
                                                      "6",   "7", "8", "9", "10"};
const char* const FieldRotation::rratioTexts[19] = {
    "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90", "1.00",
    "1.11", "1.25", "1.43", "1.67", "2.00", "2.50", "3.33", "5.00", "10.0"};

// ------------------------------------------------------------------ value texts

bool FieldRotation::degStepLookupFunc(QString& text, int value) {
  if (value < 0 || value > 10) return false;
  text = QLatin1String(degreeStepTexts[value]);
  return true;
}

// Picks the largest step that does not exceed the typed number, which relies on the table being in
// ascending order: 25 gives index 5, the step of 20. Anything below 2 gives index 0.
bool FieldRotation::degStepSetupFunc(QString& text, int& value) {
  double n = 0;
  if (!number(text, n)) return false;
  const double whole = std::trunc(n);
  value = 0;
  if (whole <= 1) return true;
  for (int i = 0; i < 11; ++i)
    if (std::atoi(degreeStepTexts[i]) <= whole) value = i;
  return true;
}

bool FieldRotation::distanceLookupFunc(QString& text, int value) {
  if (value < 0 || value > 10) return false;
  text = QLatin1String(distanceTexts[value]);
  return true;
}

bool FieldRotation::distanceSetupFunc(QString& text, int& value) {
  // A leading O in either case is enough to mean OFF, so this is tested before the text is parsed
  // as a number.
  if (!text.isEmpty() && text.at(0).toUpper() == QLatin1Char('O')) {
    value = 0;
    return true;
  }
  double n = 0;
  if (!number(text, n)) return false;
  // The field's limits bring the value into 0..10; a huge number must not
  // overflow on the way.
  value = int(qBound(-1e6, std::trunc(n), 1e6));
  return true;
}

bool FieldRotation::rratioLookupFunc(QString& text, int value) {
  if (value < 0 || value > 18) return false;
  text = QLatin1String(rratioTexts[value]);
  return true;
}

bool FieldRotation::rratioSetupFunc(QString& text, int& value) {
  double n = 0;
  if (!number(text, n)) return false;
  // Compared in thousandths, taking the last table entry not above the typed ratio: 1.3 lies
  // between 1.25 and 1.43 and gives index 11. A number below 0.10 gives index 0.
  const double t = std::trunc(n * 1000);
  const auto entry = [](int i) { return std::trunc(std::atof(rratioTexts[i]) * 1000 + 1e-9); };
  value = 0;
  for (int i = 0; i < 19; ++i)
    if (entry(i) <= t) value = i;
  return true;
}

bool FieldRotation::speedLookupFunc(QString& text, int value) {
  // 64 is standstill, so 70 reads +6 and 60 reads -4; zero is handled apart because the format
  // would print it as +0.
  text = value == 64 ? QStringLiteral("0") : QString::asprintf("%+d", value - 64);
  return true;
}

// ------------------------------------------------------------------ window

FieldRotation::FieldRotation(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CAddOnEditor(kOwnType, parent, flags) {
  // The form's widgets are created here, so this has to come before init, which uses them.
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  init();
}

FieldRotation::~FieldRotation() = default;

void FieldRotation::init() {
  setFixedSize(size());
  frame3->setPaletteBackgroundPixmap(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/FieldRotation/frot_bak_all.png")));
  tintFieldTexts(true);
  stepEdit->setLookupFunc(&FieldRotation::degStepLookupFunc);
  stepEdit->setSetupFunc(&FieldRotation::degStepSetupFunc);
  distanceEdit->setLookupFunc(&FieldRotation::distanceLookupFunc);
  distanceEdit->setSetupFunc(&FieldRotation::distanceSetupFunc);
  for (CEditSlider* f : {rratioEdit, rratioKey1Edit, rratioKey2Edit}) {
    f->setLookupFunc(&FieldRotation::rratioLookupFunc);
    f->setSetupFunc(&FieldRotation::rratioSetupFunc);
  }
  for (CIndicator* i : {radiusSpIndicator, rratioSpIndicator, offsetSpIndicator, degreeSpIndicator})
    i->setLookupFunc(&FieldRotation::speedLookupFunc);
  // The edit-set buttons carry no parameter: their selection switches the set.
  for (CRadioButtonImages* b : {btnEdit, btnKey1, btnKey2})
    connect(b, SIGNAL(toggled(bool)), this, SLOT(editKeyToggled(bool)));
}

void FieldRotation::postInitialize(TMemAPIBasic& s) {
  // A false result leaves the surround display and the step untouched.
  if (!postInitializeStandard(s)) return;
  surroundModeChanged(s.getIndParam(kSurroundElement, 0, 0));
  followSurroundMode(s, SLOT(surroundModeChanged(int)));
  // The step field's value arrived while binding; its signal may not have
  // fired when the stored index equals the form's start value.
  stepEditValueChangeSlot(0);
}

// The argument is ignored and the mode read afresh. Modes 0 to 2 hide the divergence controls, 3
// shows them, and any other mode leaves their visibility as it was.
void FieldRotation::surroundModeChanged(int) {
  TMemAPIBasic* s = server();
  if (!s) return;
  const int m = s->getIndParam(kSurroundElement, 0, 0);
  surroundPanel->changeSurroundMode(m);
  fieldScope->setSurrMode(m);
  if (m >= 0 && m <= 2) {
    surrLinkButton->hide();
    divRDial->hide();
    divREdit->hide();
  } else if (m == 3) {
    surrLinkButton->show();
    divRDial->show();
    divREdit->show();
  }
}

// Code 1 steps up and 2 steps down within 0 to 62; another code sets the present value again.
void FieldRotation::radiusButtonSlot(int code) {
  int v = radiusEdit->value();
  if (code == 1)
    v = qMin(v + 1, 62);
  else if (code == 2)
    v = qMax(v - 1, 0);
  radiusEdit->setValue(v);
}

void FieldRotation::rratioButtonSlot(int code) {
  int v = rratioEdit->value();
  if (code == 1)
    v = qMin(v + 1, 18);
  else if (code == 2)
    v = qMax(v - 1, 0);
  rratioEdit->setValue(v);
}

// Moves by the selected step and wraps within 0 to 359: 350 plus 20 becomes 10, and 5 minus 10
// becomes 355. One correction is enough because the largest step is 120.
void FieldRotation::degreeButtonSlot(int code) {
  const int k = stepEdit->value();
  if (k < 0 || k > 10) return;
  const int s = std::atoi(degreeStepTexts[k]);
  int v = degreeEdit->value();
  if (code == 1) {
    v += s;
    if (v > 359) v -= 360;
  } else if (code == 2) {
    v -= s;
    if (v < 0) v += 360;
  }
  degreeEdit->setValue(v);
}

// Codes 1 and 2 raise and lower the vertical offset, 3 and 4 lower and raise the horizontal one.
// The range 0 to 126 has its centre at 63, which the scope treats as no offset.
void FieldRotation::offsetButtonSlot(int code) {
  switch (code) {
    case 1:
      offsetVEdit->setValue(qMin(offsetVEdit->value() + 1, 126));
      break;
    case 2:
      offsetVEdit->setValue(qMax(offsetVEdit->value() - 1, 0));
      break;
    case 3:
      offsetHEdit->setValue(qMax(offsetHEdit->value() - 1, 0));
      break;
    case 4:
      offsetHEdit->setValue(qMin(offsetHEdit->value() + 1, 126));
      break;
    default:
      qWarning("FieldRotation::offsetButtonSlot(int): Not implemented yet");
      break;
  }
}

// One index serves both tables, so index 4 gives a line step of 10 and a page step of 60. Both
// scopes receive the line step to stay in line with the field.
void FieldRotation::stepEditValueChangeSlot(int) {
  const int k = stepEdit->value();
  if (k < 0 || k > 10) return;
  const int step = std::atoi(degreeStepTexts[k]);
  degreeEdit->setLineStep(step);
  degreeEdit->setPageStep(std::atoi(degreePageStepTexts[k]));
  fieldScope->setDegreeStep(step);
  prevScope->setDegreeStep(step);
}

void FieldRotation::editKeyToggled(bool on) {
  // A switch toggles one button off and another on; acting on the checked one alone avoids
  // rebinding twice.
  if (on) editKeyChangeSlot(0);
}

// The old connection is dropped before the address changes, and the control is handed to the
// server only under its new address. The server is used unchecked, so callers must have tested it.
void FieldRotation::rebind(TMemProxy& control, const QString& address) {
  control.disconnectMemAPI();
  control.setNamedAddress(address);
  server()->assignServerChannel(dynamic_cast<QObject*>(&control), effectUnitId());
}

void FieldRotation::editKeyChangeSlot(int) {
  if (!server()) return;
  int mode;
  if (btnEdit->isChecked())
    mode = 0;
  else if (btnKey1->isChecked())
    mode = 1;
  else if (btnKey2->isChecked())
    mode = 2;
  else
    return;
  m_editSet = mode;
  const EditSetAddresses& set = kSets[mode];
  fieldScope->setEditMode(mode);
  rebind(*radiusButton, fx(set.radius));
  rebind(*radiusEdit, fx(set.radius));
  rebind(*rratioButton, fx(set.rratio));
  rebind(*rratioEdit, fx(set.rratio));
  // The offset button serves two parameters at once, so it takes a list of both addresses,
  // horizontal first, and cannot go through rebind.
  offsetButton->disconnectMemAPI();
  offsetButton->setNamedAddress(QStringLiteral("FEkEffect/"));
  offsetButton->setReferNamedAddressList(fx(set.offsetH) + QLatin1Char(';') + fx(set.offsetV));
  server()->assignServerChannel(offsetButton, effectUnitId());
  rebind(*offsetHEdit, fx(set.offsetH));
  rebind(*offsetVEdit, fx(set.offsetV));
  if (mode == 0) {
    degreeEdit->setRangeOffset(0);
    rebind(*degreeEdit, fx(1));
    degreeButton->setEnabled(true);
    degreeEdit->setEnabled(true);
  } else {
    // The key sets have no degree parameter, so the field leaves parameter 1's address before it
    // is given a fixed 0, and it is then disabled together with its button.
    rebind(*degreeEdit, QString());
    degreeEdit->setRangeOffset(mode == 1 ? 0 : 360);
    degreeEdit->setValue(0);
    degreeButton->setEnabled(false);
    degreeEdit->setEnabled(false);
  }
}

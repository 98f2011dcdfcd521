#include "tests/resources/ResourceFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>

#include "resources/Resources.h"

namespace {
class ResourceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_resources";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    NS_Resources::initEditorArtwork();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new ResourceEnvironment);

restest::WarningCapture* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (g_capture && type == QtWarningMsg)
    g_capture->warnings << text;
  else if (g_previous)
    g_previous(type, context, text);
}
}  // namespace

namespace restest {

QByteArray readSourceFile(const QString& relativePath) {
  QFile f(QStringLiteral(VIREO_SOURCE_DIR "/") + relativePath);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

const QVector<artgen::ArtRow>& manifestRows() {
  static const QVector<artgen::ArtRow> rows = [] {
    QVector<artgen::ArtRow> r;
    QString error;
    if (!artgen::parseManifest(readSourceFile(QStringLiteral("resources/manifest.tsv")),
                               QStringLiteral("manifest.tsv"), &r, &error))
      ADD_FAILURE() << error.toStdString();
    return r;
  }();
  return rows;
}

const artgen::GlyphTable& glyphTable() {
  static const artgen::GlyphTable table = [] {
    artgen::GlyphTable t;
    QString error;
    if (!t.parse(readSourceFile(QStringLiteral("resources/glyphs.txt")),
                 QStringLiteral("glyphs.txt"), &error))
      ADD_FAILURE() << error.toStdString();
    return t;
  }();
  return table;
}

WarningCapture::WarningCapture() {
  g_capture = this;
  g_previous = qInstallMessageHandler(capture);
}

WarningCapture::~WarningCapture() {
  qInstallMessageHandler(g_previous);
  g_capture = nullptr;
}

}  // namespace restest

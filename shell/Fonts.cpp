#include "shell/Fonts.h"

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

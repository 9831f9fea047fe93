#pragma once

class QCoreApplication;
class QTranslator;

namespace QtTranslation {

/// Loads Qt's own Japanese texts (qtbase_ja.qm) into translator and installs it, so that the
/// standard dialogs and buttons speak the window's language. False when Qt's translations are
/// not installed; the dialogs then stay English.
bool installJapanese(QCoreApplication &app, QTranslator &translator);

} // namespace QtTranslation

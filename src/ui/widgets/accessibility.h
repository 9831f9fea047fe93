#pragma once

class QString;

/// What screen readers learn of the program's own controls, through Qt's accessibility.
namespace Accessibility {

/// Roles and values for the controls Qt does not know: the digit bars (spin boxes with their
/// numbers), the choice sliders (their choices' names), the progress bar (its percentage), the
/// preset list (the current preset with its columns) and the shadow labels and captioned panels
/// (their texts). Call once after the application object exists; installing again is harmless.
void installInterfaces();

/// A text as a reader should say it: half-width katakana and full-width letters folded to their
/// usual forms, the leading blank of the hint texts dropped.
QString spoken(const QString &text);

} // namespace Accessibility

#pragma once

#include <QStringList>

/// The input list that the given items make, as the window builds it from its command line:
/// each item through collectInputs(), every entry at its place sorted ignoring case.
QStringList expandInputs(const QStringList &items);

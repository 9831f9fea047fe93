#pragma once

#include <QList>
#include <QStringList>

#include "core/batch/output_volume.h"
#include "core/text/path_rules.h"

class BatchPlatform;

/// One input of a batch and the file its conversion writes.
struct BatchItem
{
    QString inputPath;
    QString outputPath;
    /// The output would be the input itself: the item is never converted, so the input is
    /// neither overwritten nor deleted.
    bool outputIsInput = false;
    /// The output's name holds stand-ins for characters the output folder's file system refuses.
    bool renamedForVolume = false;

    friend bool operator==(const BatchItem &, const BatchItem &) = default;
};

/// The output path of every input, in list order. Each starts from buildOutputPath(); an input
/// whose output names the input itself is marked. Different inputs never share an output, and
/// no output names another input of the batch: a later input gets "name (2).avi",
/// "name (3).avi", ... instead. The same input listed twice keeps one output.
/// Paths are compared as the style spells them (Windows: ignoring case and "/" versus "\")
/// and, for files that exist, by their canonical paths and by file identity (hard links).
/// On a volume with Windows names each output name goes through windowsSafeFileName() first, and
/// outputs that differ only in letter case count as one.
QList<BatchItem> planBatch(const QStringList &inputs, const QString &outputFolder, PathStyle style,
                           BatchPlatform &platform, const OutputVolume &volume = {});

/// A file name (no folder) as a file system with Windows names can store it, readably: each of
/// : ? * " < > | \ becomes its full-width form (：？＊＂＜＞｜＼), a control character its picture
/// (U+2400 and up, "␊" for a line feed), and dots and blanks at the end their full-width forms
/// (．and the ideographic space). Any other name comes back unchanged.
QString windowsSafeFileName(const QString &name);

/// The inputs with every later entry of a file already listed left out, in list order: the
/// same path, another spelling of it, or another name of the same file on disk (its device and
/// inode: a link, a hard link). Entries left out go to repeated when it is given.
QStringList withoutRepeatedFiles(const QStringList &inputs, PathStyle style, BatchPlatform &platform,
                                 QStringList *repeated = nullptr);

#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include "core/settings/settings_storage.h"

/// A Windows private-profile ("INI") file, read whole when constructed and written whole by save().
///
/// Reading: a missing file has no keys; section and key names match without regard to letter
/// case (the first matching section and key count); a value is read without the blanks around
/// it, without one pair of enclosing single or double quotes, and only up to 2047 bytes of its
/// UTF-8 form. Each line is read as UTF-8 when it is valid UTF-8, else as Shift-JIS.
///
/// Writing: a written key replaces its value line in place; a new key goes after the last key of
/// its section, a new section at the end of the file. Every other line (foreign sections and
/// keys, comments, blank lines) stays byte for byte as it was, line endings included; new lines
/// take the file's first line ending, LF in a new file. Lines the program writes are UTF-8.
///
/// Only a regular file (or a link to one) is read or replaced, of any size: a device, FIFO or
/// socket at the path reads as a file without keys and save() refuses to replace it.
class IniFile
{
public:
    /// At most this many bytes of a value are read.
    static constexpr qsizetype MaxValueBytes = 2047;

    /// Reads the file at path from storage, which must outlive this object.
    IniFile(QString path, const SettingsStorage &storage);

    const QString &path() const { return m_path; }

    /// The value's text as read, or nothing when the section or key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    /// The value's text, or defaultValue when the key is missing (a present empty value is empty).
    QString readString(QStringView section, QStringView key, const QString &defaultValue) const;
    /// The value read as a whole number (TextRules::parseWholeNumber), or defaultValue when the
    /// key is missing or holds no whole number.
    int readInt(QStringView section, QStringView key, int defaultValue) const;

    void writeString(QStringView section, QStringView key, const QString &value);
    /// Written in decimal, with "-" when negative.
    void writeInt(QStringView section, QStringView key, int value);

    /// The whole file as save() writes it.
    QByteArray bytes() const;

    /// Replaces the file on disk atomically: a failed save leaves the old file as it was. The
    /// new file keeps the old one's owner (where the process may give it) and mode.
    /// Throws TevaroError "%s に書き込めません" with the file's full path when it cannot be written,
    /// and also when the path holds something that is no regular file or a file that could not
    /// be read, so that nothing but settings is ever replaced and no content is lost.
    void save() const;

private:
    // The file is kept as its bytes; only the few lines the program writes are held apart. A
    // line of the file is named by the offset of its first byte.
    struct Span
    {
        qsizetype start; // the line's first byte (a byte-order mark included)
        qsizetype text;  // where its text starts (after a byte-order mark)
        qsizetype end;   // where its line break starts
        qsizetype next;  // where the next line starts
    };
    struct Line
    {
        QString text;
        QByteArray ending;
    };
    // A "[name]" line of the file, with a hash of its name as compared (sections are few next
    // to lines, so a look-up walks these in order).
    struct Header
    {
        qsizetype line;
        quint64 hash;
    };
    // A section of the file that has been looked up: its first key line of each name, found in
    // one pass over its lines when it is first asked for, and its new keys.
    struct Section
    {
        qsizetype header = 0;
        qsizetype end = 0;              // the next section's header line, or the file's size
        qsizetype lastKey = -1;         // its last key line in the file
        QHash<quint64, qsizetype> keys; // folded-name hash -> first line of that key
        qsizetype addedAfter = 0;       // the line that new keys follow
        QList<Line> added;              // new keys, in order
    };

    void read();
    void index();
    void indexKeys(Section &section) const;
    Span spanAt(qsizetype start) const;
    QString lineText(const Span &span) const;
    Section *findSection(QStringView name) const;
    std::optional<qsizetype> findKey(const Section &section, QStringView key) const;
    std::optional<QString> currentText(QStringView section, QStringView key) const;
    qsizetype findTailSection(QStringView name) const;
    qsizetype findTailKey(qsizetype header, QStringView key) const;
    void writeTail(QStringView section, QStringView key, const QString &value);
    void endLastLine();
    Line newLine(const QString &text) const;

    QString m_path;
    const SettingsStorage &m_storage;
    QByteArray m_bytes;
    qsizetype m_textStart = 0; // 3 after a byte-order mark
    QByteArray m_newline = QByteArrayLiteral("\n");
    bool m_unreadable = false;

    QList<Header> m_headers;
    mutable QHash<qsizetype, Section> m_sections; // header line -> the section, once looked up
    mutable QStringDecoder m_utf8;
    mutable QStringDecoder m_shiftJis;

    QHash<qsizetype, QString> m_replaced; // line of the file -> its new text
    bool m_endLastLine = false;           // the file's last line, which has no break, gets one
    QList<Line> m_tail;                   // new sections, after the file's own lines
};

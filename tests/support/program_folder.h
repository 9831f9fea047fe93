#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

/// The folder of a program under test, holding its "profile.txt": a temporary one of its own, or
/// one the test made (existing()).
class ProgramFolder
{
public:
    /// A new temporary folder holding profile as its "profile.txt".
    explicit ProgramFolder(const QByteArray &profile = defaultProfile())
        : m_own(std::make_unique<QTemporaryDir>())
        , m_path(m_own->path())
    {
        writeFile(QStringLiteral("profile.txt"), profile);
    }

    /// The folder at path as it is, left there at the end.
    static ProgramFolder existing(const QString &path) { return ProgramFolder(path); }

    static QByteArray defaultProfile()
    {
        return QByteArrayLiteral("\"標準 4:3\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps\n"
                                 "\"ワイド 16:9\",AVI,720x480,MJPEG,24fps,3000kbps,PCM,24000Hz,96kbps\n");
    }

    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    explicit ProgramFolder(const QString &path)
        : m_path(path)
    {}

    std::unique_ptr<QTemporaryDir> m_own; ///< null for a folder the test made
    QString m_path;
};

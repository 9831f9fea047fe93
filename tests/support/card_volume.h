#pragma once

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

/// A memory card's file system made for one test: an image file in the test's own temporary
/// folder, formatted, attached to a loop device and mounted in that folder; unmounted and
/// detached again at the end, whatever the test did. exFAT is mounted through FUSE (the kernel
/// may have no driver for it), FAT32 by the kernel. Needs root, losetup and the file system's
/// tools; whyNotMounted() says what was missing so that the test can skip.
class CardVolume
{
public:
    enum class Kind
    {
        ExFat,
        Fat32
    };

    explicit CardVolume(Kind kind, int megabytes = 16)
    {
        if (!m_dir.isValid()) {
            m_whyNot = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a card's file system needs root");
            return;
        }
        const QString image = m_dir.filePath(QStringLiteral("card.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) * 1024 * 1024)) {
            m_whyNot = QStringLiteral("cannot make the image file");
            return;
        }
        file.close();
        const bool exfat = kind == Kind::ExFat;
        if (!run(exfat ? QStringLiteral("mkfs.exfat") : QStringLiteral("mkfs.fat"),
                 exfat ? QStringList{image} : QStringList{QStringLiteral("-F"), QStringLiteral("32"), image}))
            return;
        QByteArray device;
        if (!run(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image},
                 &device))
            return;
        m_device = QString::fromLocal8Bit(device.trimmed());
        QDir().mkpath(path());
        if (exfat ? !run(QStringLiteral("mount.exfat-fuse"), {m_device, path()})
                  : !run(QStringLiteral("mount"),
                         {QStringLiteral("-t"), QStringLiteral("vfat"), m_device, path()}))
            return;
        m_mounted = true;
    }
    ~CardVolume()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {path()});
        if (!m_device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("--detach"), m_device});
    }
    CardVolume(const CardVolume &) = delete;
    CardVolume &operator=(const CardVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNotMounted() const { return m_whyNot; }
    /// The mounted file system's root.
    QString path() const { return m_dir.filePath(QStringLiteral("card")); }

private:
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        const QString found =
            QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        const QString resolved = found.isEmpty() ? QStandardPaths::findExecutable(program) : found;
        if (resolved.isEmpty()) {
            m_whyNot = program + QStringLiteral(" is missing");
            return false;
        }
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(resolved, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            m_whyNot = program + QStringLiteral(" failed: ") +
                       QString::fromLocal8Bit(process.readAllStandardError().trimmed());
            return false;
        }
        if (output)
            *output = process.readAllStandardOutput();
        return true;
    }

    QTemporaryDir m_dir;
    QString m_device;
    bool m_mounted = false;
    QString m_whyNot;
};

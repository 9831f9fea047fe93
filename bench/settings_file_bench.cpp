// Reads a settings file as the window's first activation does and saves it as a close does,
// for timing.
//
//   tevaro_settings_bench FILE
//
// Prints how long each step took, or why the save was refused; exits with 1 then.

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "core/program/tevaro_error.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_values.h"
#include "platform/native_settings_storage.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: tevaro_settings_bench FILE\n";
        return 2;
    }
    const QString path = arguments.at(1);
    SettingsValues controls({u"\"標準 4:3\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps"_s});
    QElapsedTimer clock;
    clock.start();
    const NativeSettingsStorage storage;
    SettingsFile::restoreSettings(storage, path, controls, u"/tmp"_s);
    const qint64 read = clock.nsecsElapsed();
    controls.setWindowLeft(controls.windowLeft() + 1);
    clock.restart();
    try {
        SettingsFile::saveSettings(storage, path, controls);
    } catch (const TevaroError &error) {
        out << "read " << read / 1000000.0 << " ms, save refused: " << error.message() << '\n';
        return 1;
    }
    out << "read " << read / 1000000.0 << " ms, saved " << clock.nsecsElapsed() / 1000000.0 << " ms\n";
    return 0;
}

// tevaro-batch: the window's conversion from a terminal, several files at once.
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>

#include "cli/batch_session.h"
#include "cli/terminal_progress.h"
#include "core/batch/batch_driver.h"
#include "core/batch/batch_exit.h"
#include "core/batch/batch_listing.h"
#include "core/batch/batch_options.h"
#include "core/batch/batch_setup.h"
#include "core/program/program_layout.h"
#include "core/program/tevaro_error.h"
#include "core/settings/preset_rows.h"
#include "core/text/file_names.h"
#include "core/text/path_rules.h"
#include "platform/encoder_lookup.h"
#include "platform/input_expansion.h"
#include "platform/local_batch_platform.h"
#include "platform/media_probe.h"
#include "platform/native_files.h"
#include "platform/native_settings_storage.h"
#include "platform/signal_relay.h"
#include "platform/system_folders.h"

using namespace Qt::StringLiterals;

namespace {

void write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void say(const QString &text)
{
    write(stderr, (u"tevaro-batch: "_s + text + u'\n').toUtf8());
}

// One encoder run per core: each run of this conversion keeps about one core busy, so more runs
// only share the same cores and add memory (see bench/batch_parallel).
int defaultJobs()
{
    return std::clamp(QThread::idealThreadCount(), 1, BatchCommandLine::MaxJobs);
}

// Inputs a dry run probes: each costs one run of the prober, so a longer list (a whole archive
// of clips) is planned without them. --commands probes them all, as its lines are what runs.
constexpr qsizetype MaxPredictedInputs = 1000;

// The planned runs' inputs as the prober reads them; nothing where they are not probed, each
// reason said on the error output.
std::optional<QList<MediaProbe::Probed>> probeRuns(const BatchOptions &options,
                                                   const QList<BatchListing::Line> &lines,
                                                   const QString &programDir, LocalBatchPlatform &platform)
{
    QStringList inputs;
    for (const BatchListing::Line &line : lines) {
        if (line.kind == BatchListing::Line::Kind::Run)
            inputs.append(platform.processPath(line.item.inputPath));
    }
    if (inputs.isEmpty())
        return QList<MediaProbe::Probed>();
    if (!options.commands && inputs.size() > MaxPredictedInputs) {
        say(u"ファイルが %1 を超えるため、予測サイズは調べません"_s.arg(MaxPredictedInputs));
        say(u"警告: BT.709、BT.2020 や HD の変換元の行は、実際の変換と色の変換が異なることがあります"_s);
        return std::nullopt;
    }
    const EncoderProgram prober = EncoderLookup::find(MediaProbe::programName(), programDir);
    if (prober.path.isEmpty()) {
        if (options.dryRun)
            say(u"%1 が見つからないため、予測サイズは調べません"_s.arg(prober.name));
        say(u"警告: %1 が見つからないため、BT.709、BT.2020 や HD の変換元の行は、実際の変換と色の変換が異なることがあります"_s
                .arg(prober.name));
        return std::nullopt;
    }
    return MediaProbe::probeAll(prober.path, inputs, options.jobs.value_or(defaultJobs()));
}

// --dry-run: each output's predicted size, their total and the free space, on the error output
// beside the command lines.
void printPredictedSizes(const EncodeSettings &settings, const QList<BatchListing::Line> &lines,
                         const QList<MediaProbe::Probed> &probed, LocalBatchPlatform &platform)
{
    QList<const BatchItem *> items;
    for (const BatchListing::Line &line : lines) {
        if (line.kind == BatchListing::Line::Kind::Run)
            items.append(&line.item);
    }
    if (items.isEmpty())
        return;
    const OutputVolume volume = platform.outputVolume(settings.outputFolder);
    const SizePredictor predictor(settings);
    QByteArray out;
    qint64 total = 0;
    int unknown = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString name = FileNames::readableFileName(
            PathRules::fileName(items.at(i)->inputPath, PathRules::nativeStyle()));
        const EncoderHeader &header = probed.at(i).header;
        const std::optional<qint64> duration = header.durationUs();
        if (!duration) {
            ++unknown;
            out += (u"予測サイズ 不明 (長さが分かりません): "_s + name + u'\n').toUtf8();
            continue;
        }
        const qint64 bytes = predictor.predictedBytes(*duration, header.audioChannels());
        total += bytes;
        QString line = u"予測サイズ 約 %1: %2"_s.arg(SizePredictor::formatBytes(bytes), name);
        const QString limit = SizePredictor::refusal(bytes, volume, -1);
        if (!limit.isEmpty())
            line += u" (%1)"_s.arg(limit);
        out += (line + u'\n').toUtf8();
    }
    const qint64 free = platform.freeBytes(settings.outputFolder);
    QString summary = u"予測サイズの合計 約 %1"_s.arg(SizePredictor::formatBytes(total));
    if (unknown > 0)
        summary += u" (長さが分からない %1 ファイルを除く)"_s.arg(unknown);
    if (free >= 0) {
        summary += u"、保存先の空き %1"_s.arg(SizePredictor::formatBytes(free));
        if (total > free)
            summary += u"。保存先の空き容量が足りません"_s;
    }
    out += (summary + u'\n').toUtf8();
    write(stderr, out);
}

BatchExit::Stop stopFor(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return BatchExit::Stop::Interrupt;
    case SIGHUP:
        return BatchExit::Stop::Hangup;
    case SIGQUIT:
        return BatchExit::Stop::Quit;
    default:
        return BatchExit::Stop::Terminate;
    }
}

// Named arguments that name nothing are told, one by one; the batch then counts as failed.
int reportMissing(const QStringList &named)
{
    int missing = 0;
    for (const QString &path : named) {
        if (NativeFiles::kindOf(path) == NativeFiles::Kind::Missing && !NativeFiles::isSymLink(path)) {
            say(u"見つかりません: %1"_s.arg(FileNames::readableFileName(path)));
            ++missing;
        }
    }
    return missing;
}

// A file named twice (or by another name, or a hard link) is converted once.
QStringList withoutRepeats(const QStringList &inputs, LocalBatchPlatform &platform)
{
    QStringList repeated;
    const QStringList kept = withoutRepeatedFiles(inputs, PathRules::nativeStyle(), platform, &repeated);
    for (const QString &path : std::as_const(repeated))
        say(u"同じファイルが重ねて指定されています。一度だけ変換します: %1"_s.arg(
            FileNames::readableFileName(path)));
    return kept;
}

// --dry-run and --commands: the plan printed, nothing converted.
int listBatch(const BatchOptions &options, const EncodeSettings &settings, const QStringList &inputs,
              const QString &programDir, LocalBatchPlatform &platform)
{
    const QString program = platform.findEncoder().program();
    const QList<BatchListing::Line> lines =
        BatchListing::plan(inputs, settings, options.skipExisting, platform);
    // The batch restarts a run with the matrix its source's listing shows; the printed lines are
    // those runs.
    const std::optional<QList<MediaProbe::Probed>> probed = probeRuns(options, lines, programDir, platform);
    qsizetype run = 0;
    // The commands write into the folder from wherever they run.
    if (options.commands)
        platform.makePath(settings.outputFolder);
    QByteArray out;
    for (const BatchListing::Line &line : lines) {
        switch (line.kind) {
        case BatchListing::Line::Kind::Run: {
            EncodeSettings runSettings = settings;
            if (probed) {
                if (const std::optional<QString> &matrix = probed->at(run).inputMatrix)
                    runSettings.inputMatrix = *matrix;
            }
            ++run;
            if (options.commands) {
                // The commands may run in another folder or on another machine.
                BatchItem item = line.item;
                item.inputPath = NativeFiles::absolutePath(item.inputPath);
                item.outputPath = NativeFiles::absolutePath(item.outputPath);
                // Each machine runs the encoder found on its own PATH.
                out += BatchListing::shellLine(EncoderLookup::programName(), runSettings, item);
            } else {
                // The paths' own bytes, so that the line names the very files.
                out += FileNames::encodeFileName(BatchListing::dryRunLine(program, runSettings, line.item));
            }
            out += '\n';
            break;
        }
        case BatchListing::Line::Kind::SkippedExisting:
            say(u"出力先が既にあるためスキップします: %1"_s.arg(
                FileNames::readableFileName(line.item.inputPath)));
            break;
        case BatchListing::Line::Kind::SkippedForSafety:
            say(u"出力先が変換元と同じファイルになるためスキップします: %1"_s.arg(
                FileNames::readableFileName(line.item.inputPath)));
            break;
        case BatchListing::Line::Kind::SkippedNotFile:
            say(u"通常のファイルではないためスキップします: %1 (%2)"_s.arg(
                FileNames::readableFileName(line.item.inputPath),
                BatchReport::notFileReason(platform.entryKind(line.item.inputPath))));
            break;
        }
        if (out.size() > (1 << 16)) {
            write(stdout, out);
            out.clear();
        }
    }
    write(stdout, out);
    std::fflush(stdout);
    if (options.dryRun && probed)
        printPredictedSizes(settings, lines, *probed, platform);
    return BatchExit::Success;
}

int runBatch(const BatchOptions &options, const EncodeSettings &settings, const QStringList &inputs,
             LocalBatchPlatform &platform)
{
    // No thumbnail folder: the terminal shows no pictures.
    BatchDriver driver(platform);
    driver.setJobs(options.jobs.value_or(defaultJobs()));
    driver.setExtraEncoderArguments({u"-progress"_s, u"pipe:1"_s, u"-nostats"_s});
    driver.setReadEncoderOutput(true);
    driver.setSkipExisting(options.skipExisting);

    std::optional<TerminalProgress> progress;
    if (!options.quiet)
        progress.emplace(stderr, ::isatty(STDERR_FILENO) == 1, int(inputs.size()));
    BatchSession session(driver, int(inputs.size()), progress ? &*progress : nullptr, stderr);
    QObject::connect(&session, &BatchSession::finished, [](int code) { QCoreApplication::exit(code); });
    // A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) stop the batch as SIGTERM does.
    SignalRelay relay({SIGINT, SIGTERM, SIGHUP, SIGQUIT});
    QObject::connect(&relay, &SignalRelay::received, &session,
                     [&session](int number) { session.stop(stopFor(number)); });
    if (!driver.start(inputs, settings))
        return BatchExit::Failure;
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // File names are taken as the bytes they are; Qt's own list would turn odd bytes into U+FFFD.
    const QStringList arguments = FileNames::decodeArguments(argc, argv, 1);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tevaro-batch"_s);

    const BatchOptionsResult parsed = BatchCommandLine::parse(arguments);
    if (!parsed.error.isEmpty()) {
        say(parsed.error);
        write(stderr, u"詳しくは tevaro-batch --help を見てください。\n"_s.toUtf8());
        return BatchExit::Usage;
    }
    const BatchOptions &options = parsed.options;
    if (options.help) {
        write(stdout, BatchCommandLine::usage(defaultJobs()).toUtf8());
        return BatchExit::Success;
    }
    if (options.version) {
        write(stdout, "tevaro-batch " TEVARO_VERSION "\n");
        return BatchExit::Success;
    }
    for (const QString &warning : parsed.warnings)
        say(u"警告: "_s + warning);

    const ProgramLayout layout =
        ProgramLayout::decide(QCoreApplication::applicationFilePath(), SystemFolders::current());
    QStringList presetLines;
    try {
        presetLines = PresetRows::readPresetFile(layout.presetFile());
    } catch (const TevaroError &error) {
        say(error.message());
        return BatchExit::Failure;
    }
    const NativeSettingsStorage settingsStorage;
    const BatchSetup setup = BatchSettings::resolve(options, presetLines, settingsStorage,
                                                    layout.settingsFile(), layout.defaultOutputFolder());
    for (const QString &warning : setup.warnings)
        say(u"警告: "_s + warning);
    if (!setup.error.isEmpty()) {
        say(setup.error);
        return BatchExit::Usage;
    }

    LocalBatchPlatform platform(layout.programDir());
    const int missing = reportMissing(options.inputs);
    const QStringList inputs = withoutRepeats(expandInputs(options.inputs), platform);
    if (inputs.isEmpty()) {
        if (missing > 0)
            return BatchExit::Failure;
        say(u"変換するファイルが見つかりません: %1"_s.arg(
            FileNames::readableFileName(options.inputs.join(u' '))));
        return BatchExit::Usage;
    }
    platform.setRunPriority(options.normalPriority ? ProcessPriority::Level::Normal
                                                   : ProcessPriority::Level::Low);
    const int code = options.dryRun || options.commands
                         ? listBatch(options, setup.settings, inputs, layout.programDir(), platform)
                         : runBatch(options, setup.settings, inputs, platform);
    return missing > 0 && code == BatchExit::Success ? BatchExit::Failure : code;
}

#include "ui/main_window.h"

#include <cstdio>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "core/batch/batch_driver.h"
#include "core/batch/batch_notices.h"
#include "core/program/error_sink.h"
#include "core/program/screen_placement.h"
#include "core/program/tevaro_error.h"
#include "core/program/window_system.h"
#include "core/settings/preset_rows.h"
#include "core/settings/settings_file.h"
#include "core/text/file_names.h"
#include "core/text/path_rules.h"
#include "platform/desktop_launcher.h"
#include "platform/input_collector.h"
#include "platform/native_settings_storage.h"
#include "ui/progress_window.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/focus_cues.h"
#include "ui/widgets/multi_column_combo_box.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widest_row_delegate.h"
#include "ui/widgets/window_drag.h"
#include "ui/window_settings_controls.h"

using namespace Qt::StringLiterals;

namespace {

/// Host of the maker's information page.
constexpr auto InfoHost = u"www.tevaro.example";

/// Height of the title strip, by which the window is dragged.
constexpr int TitleStripHeight = 25;

// Qt's own dialog rather than the desktop's, so that it speaks Japanese like the program.
QStringList pickFiles(QWidget *parent, const QString &start)
{
    return QFileDialog::getOpenFileNames(parent, u"変換するファイルを追加"_s, start, QString(), nullptr,
                                         QFileDialog::DontUseNativeDialog);
}

QStringList pickFolder(QWidget *parent, const QString &start)
{
    const QString folder =
        QFileDialog::getExistingDirectory(parent, u"変換するフォルダーを追加"_s, start,
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    return folder.isEmpty() ? QStringList() : QStringList{folder};
}

QString localPath(const QUrl &url)
{
#ifdef Q_OS_UNIX
    // The path's own bytes, percent-decoded here: toLocalFile() turns bytes that are not UTF-8
    // into U+FFFD and so names another file.
    if (url.host().isEmpty())
        return FileNames::decodeFileName(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
    return QDir::toNativeSeparators(url.toLocalFile());
}

QStringList localPaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(localPath(url));
    }
    return paths;
}

} // namespace

MainWindow::MainWindow(const ProgramContext &context, ErrorSink &errors, DesktopLauncher &launcher,
                       BatchDriver &batch, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_context(context)
    , m_errors(errors)
    , m_launcher(launcher)
    , m_batch(batch)
    , m_drag(std::make_unique<WindowDrag>())
    , m_pickFiles(pickFiles)
    , m_pickFolder(pickFolder)
{
    setObjectName(u"MainForm1"_s);
    setWindowTitle(u"Tevaro"_s);
    setWindowIcon(Look::programIcon());
    setFont(Look::gothic(12));
    setFixedSize(400, 550);
    move(20, 20);
    // Every role set here holds for every control, whatever palette the desktop brings.
    QPalette windowPalette = Look::programPalette();
    windowPalette.setColor(QPalette::Window, Look::Black);
    // The window is disabled while a batch runs; its controls keep their look meanwhile.
    setPalette(Look::withDisabledLikeActive(windowPalette));
    setAutoFillBackground(true);
    setAcceptDrops(true);

    buildTitleStrip();
    buildInputArea();
    buildParameterPanel();
    buildOutputArea();
    setTabOrderChain();
    nameForScreenReaders();
    addShortcuts();
    new FocusCues(this);
    m_controls =
        std::make_unique<WindowSettingsControls>(SettingsWidgets{.window = this,
                                                                 .presets = m_presetCombo,
                                                                 .codecs = m_codecList,
                                                                 .parameters = m_parameterControls,
                                                                 .outputFolder = m_outputFolderEdit});
    // The window stays disabled until the end of a batch it runs has been told.
    connect(&m_batch, &BatchDriver::runningChanged, this, [this](bool running) {
        if (running)
            setEnabled(false);
        else if (!m_showingBatch)
            setEnabled(true);
    });
    connect(&m_batch, &BatchDriver::batchFinished, this, &MainWindow::showBatchEnd);
    connect(&m_batch, &BatchDriver::cancelFailed, this, [this] {
        if (m_showingBatch)
            BatchNotices::showCancelFailed(progressWindow());
    });

    connect(m_closeButton, &FadeButton::clicked, this, &QWidget::close);
    connect(m_minimizeButton, &FadeButton::clicked, this, &QWidget::showMinimized);
    connect(m_guideButton, &FadeButton::clicked, this, &MainWindow::openUserGuide);
    connect(m_infoButton, &FadeButton::clicked, this, &MainWindow::openInformationPage);
    connect(m_clearButton, &FadeButton::clicked, this, &MainWindow::clearInputs);
    connect(m_startButton, &FadeButton::clicked, this, &MainWindow::startBatch);
    // Typing "/media/card/" passes through texts that end in a separator; the rule applies once
    // the edit is done, while the hint follows every change.
    connect(m_outputFolderEdit, &BrowseEdit::textChanged, this, &MainWindow::showOutputFolderHint);
    connect(m_outputFolderEdit, &BrowseEdit::editingFinished, this, &MainWindow::normaliseOutputFolder);
    connect(m_presetCombo, &QComboBox::activated, this, &MainWindow::applyPresetChosenByUser);
    // Coming back from another program retries a first activation that failed. On X11 the
    // application turns active before its window does, so the retry waits for the window when it
    // must. Closing the error box is no return from another program and retries nothing.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive || m_firstActivation == FirstActivation::Awaited ||
            m_firstActivation == FirstActivation::Done)
            return;
        m_firstActivation = FirstActivation::RetryAtActivation;
        if (isActiveWindow())
            retryFirstActivation();
    });

    loadPresets();
    updateInputState();
    // The first focus stop is a control the user sees: the list lies under the drop hint.
    m_presetCombo->setFocus();
}

MainWindow::~MainWindow()
{
    // The edit loses the focus while the window's base class tears it down, after this part of
    // the window is gone; its signals must not reach this window then.
    disconnect(m_outputFolderEdit, nullptr, this, nullptr);
}

ProgressWindow &MainWindow::progressWindow()
{
    // No parent: disabling this window for the batch would disable the progress window too.
    if (!m_progressWindow)
        m_progressWindow = std::make_unique<ProgressWindow>(m_batch);
    // A transient child, so that a compositor that places windows itself keeps it above this one.
    if (QWindow *main = windowHandle()) {
        m_progressWindow->winId();
        if (QWindow *progress = m_progressWindow->windowHandle())
            progress->setTransientParent(main);
    }
    return *m_progressWindow;
}

void MainWindow::setInputPickers(InputPicker files, InputPicker folder)
{
    m_pickFiles = std::move(files);
    m_pickFolder = std::move(folder);
}

void MainWindow::addInputsFromDialog(bool folder)
{
    const InputPicker &pick = folder ? m_pickFolder : m_pickFiles;
    if (!pick || !isEnabled())
        return;
    const QString start = m_lastPickedFolder.isEmpty() ? QDir::homePath() : m_lastPickedFolder;
    const QStringList picked = pick(this, start);
    if (picked.isEmpty())
        return;
    m_lastPickedFolder = folder ? picked.constFirst() : QFileInfo(picked.constFirst()).absolutePath();
    runGuarded(m_errors, [this, &picked] {
        for (const QString &path : picked)
            addInputItem(QDir::toNativeSeparators(path));
    });
}

void MainWindow::addShortcuts()
{
    // Keys stand in for what only the mouse did: a drop, the title strip's buttons.
    auto *open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, [this] { addInputsFromDialog(false); });
    auto *openFolder = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this);
    connect(openFolder, &QShortcut::activated, this, [this] { addInputsFromDialog(true); });
    auto *guide = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(guide, &QShortcut::activated, this, &MainWindow::openUserGuide);
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    auto *clear =
        new QShortcut(QKeySequence(Qt::Key_Delete), m_inputList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, &MainWindow::clearInputs);
}

QString MainWindow::settingsPath() const
{
    return m_context.layout.settingsFile();
}

void MainWindow::loadPresets()
{
    m_controls->setPresetLines(PresetRows::readPresetFile(m_context.layout.presetFile()));
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (m_firstActivation == FirstActivation::Awaited) {
            m_firstActivation = FirstActivation::FailedAwaitingReturn; // until it succeeds
            runFirstActivation();
        } else if (m_firstActivation == FirstActivation::RetryAtActivation) {
            retryFirstActivation();
        }
    }
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A Wayland compositor may show the window without giving it the keyboard; the first
    // activation's work must not wait for a focus that never comes.
    if (m_firstActivation == FirstActivation::Awaited &&
        !WindowSystem::knowsWindowPositions(QGuiApplication::platformName())) {
        QTimer::singleShot(0, this, [this] {
            if (m_firstActivation != FirstActivation::Awaited)
                return;
            m_firstActivation = FirstActivation::FailedAwaitingReturn; // until it succeeds
            runFirstActivation();
        });
    }
}

void MainWindow::keepTitleStripOnScreen()
{
    if (!WindowSystem::knowsWindowPositions(QGuiApplication::platformName()))
        return;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QPoint place = ScreenPlacement::keepTitleStripOnScreens(frameGeometry(), TitleStripHeight, screens);
    if (place != frameGeometry().topLeft())
        move(place);
}

void MainWindow::runFirstActivation()
{
    if (m_firstActivation == FirstActivation::Done)
        return;
    runGuarded(m_errors, [this] {
        SettingsFile::restoreSettings(NativeSettingsStorage(), settingsPath(), *m_controls,
                                      m_context.layout.defaultOutputFolder());
        keepTitleStripOnScreen();
        for (const QString &argument : std::as_const(m_context.arguments))
            addInputItem(argument);
        m_firstActivation = FirstActivation::Done;
    });
}

void MainWindow::retryFirstActivation()
{
    m_firstActivation = FirstActivation::FailedAwaitingReturn; // until it succeeds
    runFirstActivation();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    m_drag->press(this, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_drag->move(this, event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_drag->release();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    runGuarded(m_errors, [this, &paths] {
        for (const QString &path : paths)
            addInputItem(path);
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window is disabled while a batch runs and its end is told; a close that still gets
    // through waits for that.
    if (m_batch.isRunning() || m_showingBatch) {
        event->ignore();
        return;
    }
    normaliseOutputFolder();
    const bool saved = runGuarded(m_errors, [this] {
        SettingsFile::saveSettings(NativeSettingsStorage(), settingsPath(), *m_controls);
    });
    if (saved)
        event->accept();
    else
        event->ignore();
}

void MainWindow::endForSignal()
{
    if (m_ending)
        return;
    m_ending = true;
    // The batch's end is then told by nothing (see showBatchEnd).
    if (m_batch.stopAll() && m_batch.isRunning()) {
        connect(&m_batch, &BatchDriver::runningChanged, this, [this](bool running) {
            if (!running)
                saveAndQuit();
        });
        return;
    }
    saveAndQuit();
}

void MainWindow::saveAndQuit()
{
    try {
        SettingsFile::saveSettings(NativeSettingsStorage(), settingsPath(), *m_controls);
    } catch (const TevaroError &error) {
        std::fprintf(stderr, "Tevaro: %s\n", error.what());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Tevaro: %s\n", error.what());
    }
    // Every loop, a message box's included: the program ends now.
    QCoreApplication::exit(0);
}

void MainWindow::addInputItem(const QString &path)
{
    const QStringList found = collectInputs(path);
    if (found.size() == 1)
        m_inputs.add(found.first());
    else
        m_inputs.addMany(found);
    updateInputState();
}

void MainWindow::clearInputs()
{
    m_inputs.clear();
    updateInputState();
}

void MainWindow::updateInputState()
{
    const bool empty = m_inputs.isEmpty();
    m_dropHint->setVisible(empty);
    m_startButton->setEnabled(!empty);
    // A list hidden under the drop hint is no focus stop.
    m_inputList->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
    if (empty && (m_inputList->hasFocus() || !focusWidget() || !focusWidget()->isEnabled()))
        m_presetCombo->setFocus(Qt::OtherFocusReason);
}

void MainWindow::normaliseOutputFolder()
{
    m_outputFolderEdit->setText(
        PathRules::withoutTrailingSeparators(m_outputFolderEdit->text(), PathRules::nativeStyle()));
    showOutputFolderHint();
}

void MainWindow::showOutputFolderHint()
{
    m_outputFolderEdit->setHint(
        PathRules::withoutTrailingSeparators(m_outputFolderEdit->text(), PathRules::nativeStyle()));
}

void MainWindow::applyPresetChosenByUser()
{
    runGuarded(m_errors, [this] { PresetRows::applySelectedPreset(*m_controls); });
}

void MainWindow::openUserGuide()
{
    m_launcher.open(QUrl::fromLocalFile(m_context.layout.guideFile()));
}

void MainWindow::openInformationPage()
{
    const QString stem =
        PathRules::completeBaseName(m_context.layout.executablePath(), PathRules::nativeStyle());
    const QString address = u"http://"_s + QString::fromUtf16(InfoHost) + u"/info.php?pf=w&sn="_s + stem;
    m_launcher.open(QUrl(address, QUrl::TolerantMode));
}

EncodeSettings MainWindow::currentEncodeSettings() const
{
    return m_controls->encodeSettings();
}

void MainWindow::startBatch()
{
    normaliseOutputFolder();
    runGuarded(m_errors, [this] {
        if (m_batch.start(m_inputs.paths(), currentEncodeSettings(), progressWindow()))
            m_showingBatch = true;
    });
}

void MainWindow::showBatchEnd(const BatchSummary &summary)
{
    if (!m_showingBatch)
        return;
    if (m_ending) {
        // The program ends for a signal: nobody is there to hear a beep or read a message.
        progressWindow().closeView();
        batchShown(summary);
        return;
    }
    // Beep, message, the progress window gone, this window enabled: in that order, the last two
    // once the message has been closed.
    QPointer<MainWindow> self(this);
    BatchNotices::showEnd(progressWindow(), summary, [self, summary] {
        if (self)
            self->batchShown(summary);
    });
}

void MainWindow::batchShown(const BatchSummary &summary)
{
    m_showingBatch = false;
    emit batchEndShown(summary);
    setEnabled(true);
}

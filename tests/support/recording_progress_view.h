#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "core/batch/progress_view.h"

/// A progress view that keeps every operation, in order, as one line of text, and the messages
/// it would show. A picture "loads" as thumbnailLoads says, or as loadThumbnail decides when set.
class RecordingProgressView : public ProgressView
{
public:
    void setMaximum(int maximum) override { log.append(QStringLiteral("max %1").arg(maximum)); }
    void setPosition(int position) override { log.append(QStringLiteral("pos %1").arg(position)); }
    void showView() override { log.append(QStringLiteral("show")); }
    void setNames(const QString &names) override { log.append(QStringLiteral("names ") + names); }
    void clearThumbnail() override { log.append(QStringLiteral("clear")); }
    bool showThumbnail(const QString &path) override
    {
        log.append(QStringLiteral("thumb ") + path);
        const bool loaded = loadThumbnail ? loadThumbnail(path) : thumbnailLoads;
        pictures.append(loaded);
        return loaded;
    }
    void setSizePollActive(bool active) override
    {
        log.append(active ? QStringLiteral("poll on") : QStringLiteral("poll off"));
    }
    void beep() override { log.append(QStringLiteral("beep")); }
    void showMessage(const QString &message) override
    {
        log.append(QStringLiteral("message"));
        messages.append(message);
        if (onMessage)
            onMessage();
    }
    void closeView() override { log.append(QStringLiteral("close")); }

    QStringList log;
    QStringList messages;
    QList<bool> pictures; ///< whether each picture shown loaded
    bool thumbnailLoads = true;
    std::function<bool(const QString &path)> loadThumbnail;
    std::function<void()> onMessage;
};

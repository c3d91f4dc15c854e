// Start-up failures and broken connections in one line each, instead of Qt's advice.
#include "DisplayMessages.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "DisplayConnection.h"

namespace {

struct TKeptMessage {
    QtMsgType Type;
    QString Category;
    QString Text;
};

QtMessageHandler QtDefaultHandler = nullptr;
std::vector<TKeptMessage> Kept;

QString Quoted(const QString& Text) { return QLatin1Char('\'') + Text + QLatin1Char('\''); }

// Why no platform could start, from what Qt said on the way; its advice to reinstall is
// left out, since the cause is nearly always the display, not the installation.
QString StartupFailure(const QString& Fatal)
{
    QStringList Reasons;
    static const QRegularExpression XDisplay(QStringLiteral("could not connect to display (.*)$"));
    static const QRegularExpression MissingPlatform(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression Available(QStringLiteral("Available platform plugins are: ([^.]*)"));
    const QString Installed = Available.match(Fatal).captured(1);
    for (const TKeptMessage& Message : Kept) {
        if (const auto Match = XDisplay.match(Message.Text); Match.hasMatch())
            Reasons << (Match.captured(1).trimmed().isEmpty()
                            ? QStringLiteral("DISPLAY is not set for an X server")
                            : QStringLiteral("no X server answers on display %1").arg(Quoted(Match.captured(1).trimmed())));
        else if (Message.Text.startsWith(QLatin1String("Failed to create wl_display")))
            Reasons << QStringLiteral("no Wayland compositor answers at %1")
                           .arg(Quoted(QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"))));
        else if (const auto Missing = MissingPlatform.match(Message.Text); Missing.hasMatch())
            Reasons << QStringLiteral("there is no display platform %1 here%2")
                           .arg(Quoted(Missing.captured(1)),
                                Installed.isEmpty() ? QString() : QStringLiteral(" (there are: %1)").arg(Installed));
    }
    if (Reasons.isEmpty())
        Reasons << (Kept.empty() ? Fatal.section(QLatin1Char('.'), 0, 0) : Kept.front().Text);
    return QStringLiteral("cannot open the display: ") + Reasons.join(QLatin1String("; "));
}

// Qt's notes at start-up that leave the player nothing to do: with no runtime directory Qt
// makes one of its own, and the game needs none.
bool IsIdleNote(const QString& Text)
{
    return Text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void KeepStartupMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type == QtFatalMsg)
        EndWithLine(StartupFailure(Text).toStdString());
    if (IsIdleNote(Text))
        return;
    Kept.push_back({Type, QString::fromLatin1(Context.category ? Context.category : ""), Text});
}

// X11 and Wayland alike end the process when the connection breaks (the server ended,
// killed the client or closed the window system session); Qt would exit() with static
// objects still to destroy, so say what happened and leave at once.
// Whatever Qt says once the X connection has broken (windows and buffers it fails to make
// on the way) is a consequence of that: it is not printed, the one line of ours is.
void WatchRunningMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (XConnectionBroken()
        || (Type == QtWarningMsg
            && (Text.contains(QLatin1String("connection broke"))
                || Text.contains(QLatin1String("connection experienced a fatal error")))))
        EndWithLostConnection();
    if (QtDefaultHandler)
        QtDefaultHandler(Type, Context, Text);
}

} // namespace

void ReportLine(const std::string& Line)
{
    std::fprintf(stderr, "glintorb: %s\n", Line.c_str());
    std::fflush(stderr);
}

void EndWithLine(const std::string& Line)
{
    // Qt's Wayland event thread and the main thread can both find the connection broken
    // at once: the first says why and ends the process, a later one says nothing.
    static std::atomic<bool> Ending{false};
    if (Ending.exchange(true)) {
        // Ended by the first in a moment; should it never get there, end here anyway.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(1);
    }
    ReportLine(Line);
    std::_Exit(1);
}

void EndWithLostConnection()
{
    EndWithLine("the connection to the display server broke: the server ended, or closed the game's connection");
}

void BeginStartupMessages()
{
    Kept.clear();
    QtDefaultHandler = qInstallMessageHandler(KeepStartupMessage);
}

void EndStartupMessages()
{
    qInstallMessageHandler(WatchRunningMessage);
    for (const TKeptMessage& Message : Kept) {
        const QByteArray Category = Message.Category.toLatin1();
        const QMessageLogContext Context(nullptr, 0, nullptr, Category.constData());
        WatchRunningMessage(Message.Type, Context, Message.Text);
    }
    Kept.clear();
}

void EndStartupMessagesWithFailure(const std::string& Line)
{
    Kept.clear();
    qInstallMessageHandler(QtDefaultHandler);
    ReportLine(Line);
}

// A plain-text QMessageBox run in its own event loop, so it behaves as an ownerless box:
// the game window stays usable while it is open.
#include "MessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <cstdio>

#include "Application.h"
#include "MessageLines.h"
#include "PlatformAccess.h"

namespace {

QString PlainLines(const char* Text)
{
    QStringList Lines;
    for (const std::string& Line : MessageLines(Text ? Text : ""))
        Lines << QString::fromLatin1(Line);
    return Lines.join(u'\n');
}

} // namespace

int MessageBoxA(HWND /*Owner*/, const char* Text, const char* Caption, unsigned /*Type*/)
{
    if (!qApp) {
        std::fprintf(stderr, "%s\n%s\n", Caption ? Caption : "", Text ? Text : "");
        return IDOK;
    }
    QPointer<QMessageBox> Box = new QMessageBox(QMessageBox::NoIcon, QString::fromLatin1(Caption ? Caption : ""),
                                                PlainLines(Text), QMessageBox::Ok);
    Box->setTextFormat(Qt::PlainText);
    Box->setWindowModality(Qt::NonModal);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    // The box has no owner, so it blocks nothing; it still opens over the game's window,
    // where the player is looking. Its transient parent tells a compositor that places
    // windows itself (Wayland) where it belongs.
    const TForm* Game = Application->MainForm();
    if (Game) {
        Box->winId();
        if (QWindow* Handle = Box->windowHandle())
            Handle->setTransientParent(TPlatformAccess::Window(*Game).windowHandle());
    }
    QEventLoop Loop;
    QObject::connect(Box, &QDialog::finished, &Loop, &QEventLoop::quit);
    QObject::connect(Box, &QObject::destroyed, &Loop, &QEventLoop::quit);
    Box->show();
    // A message box settles its size only as it is shown, after Qt has placed it: centre
    // it over the game's window by its final size.
    if (Game) {
        const QRect Over = TPlatformAccess::Window(*Game).frameGeometry();
        const QSize Size = Box->frameGeometry().size();
        Box->move(Over.center() - QPoint(Size.width() / 2, Size.height() / 2));
    }
    Loop.exec();
    // Leaving early (the application is ending) must not leave the box behind.
    delete Box.data();
    return IDOK;
}

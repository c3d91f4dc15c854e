// The form's window and the application object over QApplication.
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "KeyMapping.h"
#include "Resources.h"
#include "Trace.h"
#include "Widgets.h"

namespace {

TApplication TheApplication;

bool HaveDisplay()
{
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (Platform && *Platform)
        return true; // whatever platform was asked for, Qt will say if it cannot start
    const char* X11 = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    return (X11 && *X11) || (Wayland && *Wayland);
}

QtMessageHandler QtDefaultMessageHandler = nullptr;

// Qt's own start-up failures (no reachable display) end in abort(); say what is wrong
// and leave with a plain failure status instead.
void StartupMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type != QtFatalMsg) {
        if (QtDefaultMessageHandler)
            QtDefaultMessageHandler(Type, Context, Message);
        return;
    }
    std::fprintf(stderr, "glintorb: %s\n", qPrintable(Message));
    std::fprintf(stderr, "glintorb: cannot open the display; start the game from a "
                         "graphical desktop session\n");
    std::_Exit(1);
}

// The bar and its menus alike: a leaf becomes an action, an item with items a submenu.
template <class TContainer>
void AddMenuItem(TContainer* Container, TMenuItem* Item)
{
    if (Item->Count() == 0) {
        Container->addAction(Item->Action());
        return;
    }
    QMenu* Submenu = Container->addMenu(QString::fromStdString(Item->Caption()));
    for (int Index = 0; Index < Item->Count(); ++Index)
        AddMenuItem(Submenu, Item->Items(Index));
}

} // namespace

TApplication* Application = &TheApplication;

struct TApplication::TQtState {
    int ArgumentCount = 1;
    char ProgramName[9] = "glintorb";
    char* Arguments[2] = {ProgramName, nullptr};
    std::unique_ptr<QApplication> App;
};

TFormWindow::TFormWindow(TForm& Owner) : Owner(Owner), Bar(new QMenuBar(this)), Client(new QWidget(this))
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->setMenuBar(Bar);
    Layout->addWidget(Client);
    Client->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

void TFormWindow::SetClientSize(int Width, int Height)
{
    Client->setFixedSize(Width < 0 ? 0 : Width, Height < 0 ? 0 : Height);
    for (TPaintBox* Control : Owner.Controls())
        Control->SetAlign(Control->Align());
}

bool TFormWindow::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        // Every key goes to the form, Tab included; menu shortcuts were taken before.
        const auto* KeyEvent = static_cast<QKeyEvent*>(Event);
        WORD Key = VirtualKeyFromQt(*KeyEvent);
        Owner.KeyDown(Key, ShiftStateFromQt(KeyEvent->modifiers()));
        return true;
    }
    default:
        return QWidget::event(Event);
    }
}

bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    // The window system lost what the window showed: repaint it from the game state.
    if (Event->type() == QEvent::Expose && Watched == windowHandle() && windowHandle()->isExposed())
        Owner.InvalidateControls();
    return QWidget::eventFilter(Watched, Event);
}

void TFormWindow::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    if (Application->MainForm() == &Owner)
        Application->Terminate();
}

TForm::TForm(TComponent* Owner) : TComponent(Owner), Font(&FontValue), WindowObject(new TFormWindow(*this))
{
    WindowObject->setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm()
{
    // The controls' widgets live inside the window: free the controls first.
    DestroyComponents();
    delete WindowObject;
}

std::string TForm::Caption() const { return WindowObject->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& Value) { WindowObject->setWindowTitle(QString::fromStdString(Value)); }
int TForm::Left() const { return WindowObject->x(); }
int TForm::Top() const { return WindowObject->y(); }
void TForm::SetLeft(int Value) { WindowObject->move(Value, WindowObject->y()); }
void TForm::SetTop(int Value) { WindowObject->move(WindowObject->x(), Value); }
int TForm::ClientWidth() const { return WindowObject->ClientArea()->width(); }
int TForm::ClientHeight() const { return WindowObject->ClientArea()->height(); }

void TForm::SetClientWidth(int Value)
{
    WindowObject->SetClientSize(Value, WindowObject->ClientArea()->height());
}

void TForm::SetClientHeight(int Value)
{
    WindowObject->SetClientSize(WindowObject->ClientArea()->width(), Value);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    Border = Value;
    const bool Sizeable = Value == TFormBorderStyle::bsSizeable || Value == TFormBorderStyle::bsSizeToolWin;
    // A tool window stays an ordinary window: as the game's only window it must keep its
    // place in the taskbar and the task switcher.
    Qt::WindowFlags Flags = Qt::Window;
    if (Value == TFormBorderStyle::bsNone)
        Flags |= Qt::FramelessWindowHint;
    else if (!Sizeable)
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
               | Qt::WindowCloseButtonHint
               | (Value == TFormBorderStyle::bsDialog ? Qt::WindowFlags() : Qt::WindowMinimizeButtonHint);
    WindowObject->setWindowFlags(Flags);
    WindowObject->layout()->setSizeConstraint(Sizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void TForm::SetColor(TColor Value)
{
    BackgroundColor = Value;
    QPalette Palette = WindowObject->palette();
    Palette.setColor(QPalette::Window, ToQColor(Value));
    WindowObject->ClientArea()->setPalette(Palette);
    WindowObject->ClientArea()->setAutoFillBackground(true);
}

void TForm::Update()
{
    for (TPaintBox* Control : ControlList)
        Control->Widget()->RepaintPending();
    TraceEvent(TTraceEvent::WindowUpdate);
}

void TForm::Close()
{
    WindowObject->close();
}

void TForm::Show()
{
    // The stored position suits a large screen at 96 dpi; on a small or scaled screen it
    // could put the window out of sight, so keep it where it can be seen.
    if (const QScreen* Screen = WindowObject->screen()) {
        const QRect Available = Screen->availableGeometry();
        const QSize Size = WindowObject->sizeHint();
        const int X = std::clamp(WindowObject->x(), Available.left(), std::max(Available.left(), Available.right() - Size.width()));
        const int Y = std::clamp(WindowObject->y(), Available.top(), std::max(Available.top(), Available.bottom() - Size.height()));
        WindowObject->move(X, Y);
    }
    WindowObject->show();
    if (QWindow* Handle = WindowObject->windowHandle())
        Handle->installEventFilter(WindowObject);
}

void TForm::AddControl(TPaintBox* Control)
{
    Control->Widget()->setParent(WindowObject->ClientArea());
    Control->Widget()->show();
    ControlList.push_back(Control);
}

void TForm::InvalidateControls()
{
    for (TPaintBox* Control : ControlList)
        Control->Widget()->Invalidate();
}

void TForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TForm::Destroying()
{
    if (Destroyed)
        return;
    Destroyed = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::BuildMenuBar()
{
    QMenuBar* Bar = WindowObject->MenuBar();
    Bar->clear();
    if (!MainMenuComponent) {
        Bar->hide();
        return;
    }
    // Menus are built once, after loading, when every item and caption is known.
    for (int Index = 0; Index < MainMenuComponent->Count(); ++Index)
        AddMenuItem(Bar, MainMenuComponent->Items(Index));
    Bar->show();
}

TApplication::TApplication() : Qt(std::make_unique<TQtState>()) {}

TApplication::~TApplication()
{
    DestroyForms();
    // Run() ends Qt in good order. A program that never ran the loop (a test) gets here
    // during exit, after Qt's own statics are gone, when deleting QApplication would crash:
    // leave it to the end of the process, still referenced.
    [[maybe_unused]] static QApplication* LeftAtExit = nullptr;
    LeftAtExit = Qt->App.release();
}

void TApplication::Initialize()
{
    if (Qt->App)
        return;
    if (!HaveDisplay()) {
        std::fprintf(stderr, "glintorb: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; "
                             "start the game from a graphical desktop session\n");
        Terminated = true;
        ExitStatus = 1;
        return;
    }
    QtDefaultMessageHandler = qInstallMessageHandler(StartupMessageHandler);
    Qt->App = std::make_unique<QApplication>(Qt->ArgumentCount, Qt->Arguments);
    qInstallMessageHandler(QtDefaultMessageHandler);
    QCoreApplication::setApplicationName("glintorb");
    QGuiApplication::setApplicationDisplayName("Glintorb");
    QGuiApplication::setDesktopFileName("io.github.glintorb.glintorb");
    // The application quits when its main form closes, not when its last window does:
    // an open message box must not keep it alive, nor closing one end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (const auto Icon = FindResourceData("MAINICON")) {
        QImage Image;
        if (Image.loadFromData(reinterpret_cast<const uchar*>(Icon->data()), static_cast<int>(Icon->size()), "XPM"))
            QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(Image)));
    }
}

void TApplication::Adopt(TForm* Form, std::function<void()> ClearReference)
{
    Forms.push_back({std::unique_ptr<TForm>(Form), std::move(ClearReference)});
    if (!MainFormObject)
        MainFormObject = Form;
    try {
        Form->CreateFromResource();
    } catch (const std::exception& Error) {
        ShowFatalError(std::string("the window cannot be built from its form resource: ") + Error.what());
        Forms.back().ClearReference();
        Forms.pop_back();
        if (MainFormObject == Form)
            MainFormObject = nullptr;
        Terminated = true;
        ExitStatus = 1;
    }
}

void TApplication::Run()
{
    if (Terminated || !MainFormObject || !Qt->App) {
        DestroyForms();
        return;
    }
    MainFormObject->Show();
    ExitStatus = QApplication::exec();
    DestroyForms();
    Qt->App.reset();
}

void TApplication::Terminate()
{
    Terminated = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowFatalError(const std::string& Message)
{
    std::cerr << "glintorb: " << Message << std::endl;
    if (Qt->App && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QMessageBox Box(QMessageBox::Critical, QStringLiteral("Glintorb"), QString::fromStdString(Message),
                        QMessageBox::Ok);
        Box.exec();
    }
}

void TApplication::DestroyForms()
{
    while (!Forms.empty()) {
        TOwnedForm Last = std::move(Forms.back());
        Forms.pop_back();
        Last.Form->Destroying();
        if (MainFormObject == Last.Form.get())
            MainFormObject = nullptr;
        Last.ClearReference();
    }
}

// How long a user waits for the file dialog: from the call that a click on
// 計算, 保存 or 読出 makes to the dialog's first frame painted, for several
// dialogs in a row over the main window as the program starts it, through
// its own platform (QtPlatform): the buttons are clicked in turn. Each dialog
// is cancelled as soon as it is shown. Prints each wait in milliseconds; the
// first is the first use in the process.
//
//   DISPLAY=:NN bench_filedialog [FOLDER]   (or QT_QPA_PLATFORM=offscreen)

#include "app/platform/QtPlatform.h"
#include "app/window/FontSubstitutes.h"
#include "app/window/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Calls back once the first frame of a file dialog has been painted: after
// its first paint event, once the events of that frame are done.
class FirstFrame : public QObject
{
public:
    std::function<void()> painted;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        if (event->type() == QEvent::Paint && widget != nullptr && painted &&
            qobject_cast<QFileDialog *>(widget->window()) != nullptr)
            QTimer::singleShot(0, std::exchange(painted, nullptr));
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The program's own start-up: its fonts and Qt's Japanese texts.
    InstallFontSubstitutes();
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir::setCurrent(folder);
    QtPlatform platform(QStringLiteral("ttest"));
    SampleDocument document;
    TForm1 form(platform, document);
    platform.setParentWindow(&form);
    form.show();
    // Two values in each sheet, so that 計算 gets as far as its dialog.
    QTemporaryDir scratch;
    const QString data = scratch.filePath(QStringLiteral("bench.dat"));
    QFile file(data);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("X\r\n2\r\n1\r\n2\r\nY\r\n2\r\n3\r\n5\r\n") < 0)
        return 1;
    file.close();
    form.OpenFile(data);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents();

    for (QPushButton *button : {form.CalcButton, form.SaveButton, form.LoadButton, form.CalcButton,
                                form.SaveButton, form.LoadButton}) {
        QElapsedTimer clock;
        double shownMs = -1;
        FirstFrame frame;
        frame.painted = [&] {
            shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (QWidget *modal = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        };
        application.installEventFilter(&frame);
        clock.start();
        button->click();
        application.removeEventFilter(&frame);
        std::printf("%s: dialog painted after %.1f ms\n", qPrintable(button->text()), shownMs);
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 200)
            QApplication::processEvents();
    }
    return 0;
}

#pragma once

#include "app/window/FontSubstitutes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// main() for a window test: Qt's offscreen platform whatever the machine
// has, the program's font substitutes, the C locale's decimal mark, and
// settings of its own that start empty and go with the run.
#define WINDOW_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        qputenv("LC_ALL", "C.UTF-8");                                                              \
        QTemporaryDir settings;                                                                    \
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));                            \
        QApplication application(argc, argv);                                                      \
        InstallFontSubstitutes();                                                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// Types values into a sheet's rows 1 … n through its model, adding rows with
// the sheet's insert button until there are enough.
inline void typeSheet(TStringGrid *grid, QPushButton *addButton, const QStringList &values)
{
    while (grid->sheetModel().sheet().RowCount() - 1 < values.size())
        addButton->click();
    for (qsizetype i = 0; i < values.size(); ++i)
        grid->model()->setData(grid->IndexOf(static_cast<int>(i) + 1), values[i]);
}

#include <QKeyEvent>

// Types any text, one key event per character (QTest's own key clicks take
// only ASCII).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces a name box's text as the user does: all of it selected, deleted,
// the new name typed.
inline void typeName(QLineEdit *edit, const QString &name)
{
    edit->selectAll();
    edit->del();
    typeText(edit, name);
}

#include "app/window/TForm1.h"
#include "DocumentWindow.h"
#include "ScriptedPlatform.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SheetValues.h"
#include "textio/Cp932.h"

#include <QTemporaryDir>

#include <memory>

// A fresh window on the scripted platform, shown.
inline std::unique_ptr<TForm1> shownWindow(ScriptedPlatform &platform)
{
    std::unique_ptr<TForm1> form = std::make_unique<DocumentWindow>(platform);
    form->show();
    return form;
}

// Makes the window the active one, for a test that types or moves the focus.
inline bool activated(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// How every window test ends: no dialog it did not script, none left open.
inline void verifyNoStrayDialogs(const ScriptedPlatform &platform)
{
    QVERIFY2(platform.unexpected.isEmpty(), qPrintable(platform.unexpected.join(", ")));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// What a window test holds for each test function: a scratch folder, the
// scripted platform and the window shown on it. Its init() calls openWindow()
// and its cleanup() closeWindow(). The keys go where the focus is, as the
// user's do.
class WindowTestCase : public QObject
{
protected:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<TForm1> form;

    QString path(const char *name) const { return dir->filePath(QString::fromUtf8(name)); }

    // The sheets as 保存 writes them, into out.dat of the scratch folder.
    QByteArray savedFile()
    {
        platform->answerFileDialog(path("out.dat"));
        form->SaveButton->click();
        return ReadFileBytes(path("out.dat"));
    }

    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static void press(QKeyCombination keys) { key(keys.key(), keys.keyboardModifiers()); }
    // ASCII only; typeText takes any text.
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void undo() { press(Qt::CTRL | Qt::Key_Z); }
    static void redo() { press(Qt::CTRL | Qt::Key_Y); }

    // The typing box that has the focus.
    static QLineEdit *typingBox() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

    // Puts the focus on a button, away from every text box.
    static void focusButton(QPushButton *button)
    {
        button->setFocus();
        QCOMPARE(QApplication::focusWidget(), button);
    }

    void openWindow()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = std::make_unique<ScriptedPlatform>();
        form = shownWindow(*platform);
    }

    // No dialog left over, then the window goes before its platform.
    void closeWindow()
    {
        verifyNoStrayDialogs(*platform);
        form.reset();
        platform.reset();
        dir.reset();
    }
};

// A sheet's value texts as its grid shows them.
inline QStringList shownValues(const SampleSheet &sheet)
{
    QStringList texts;
    for (const QByteArray &value : SheetValues(sheet))
        texts << FromCp932(value);
    return texts;
}

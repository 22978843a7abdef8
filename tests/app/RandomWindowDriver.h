#pragma once

#include "app/platform/Platform.h"
#include "RandomChoice.h"
#include "RandomTexts.h"
#include "RunFiles.h"
#include "WindowSnapshot.h"

#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QPushButton;
class QWidget;
class RandomPlatform;
class TForm1;
class TStringGrid;

// Drives the window through a sequence of the user's actions drawn from a
// seeded generator, so the same seed gives the same run: typing valid and
// invalid texts into cells and name boxes, the editing keys, pastes of odd
// clipboards, every item of the sheets' and the boxes' context menus, undo
// and redo, the row buttons, 読出, 保存, 計算 and 印刷 with their dialogs
// answered or cancelled, 終了, drops, and the window losing and regaining
// its activation. After each action it checks that the window shows the
// data it holds and that the action's own promises hold (a cancel or a failed
// load changes nothing, a file saved loads back as the sheets are, a listing
// prints what they hold, the results window 「結果」, open from the start,
// shows the estimates of the data as it is now); after each burst of actions that saving and
// reloading through the window gives what the sheets hold, and that undoing
// all the way back and redoing all the way forward passes through states the
// window showed and comes back to the same one.
//   RandomWindowDriver(platform, folder, 7, false).Run(3000) → "" when all held
class RandomWindowDriver
{
public:
    // The run opens its own window on platform; its files go into folder.
    RandomWindowDriver(RandomPlatform &platform, const QString &folder, quint32 seed, bool trace);
    ~RandomWindowDriver();

    // Runs count actions (and the checks of the bursts among them) and
    // returns the first failure with the seed and the action's index, or
    // the empty text.
    QString Run(int count);

    // Each action as it was drawn, with the digest of the data after it.
    const QStringList &Log() const { return log_; }

private:
    using Action = void (RandomWindowDriver::*)();
    struct WeightedAction
    {
        int weight;
        Action action;
        const char *name;
    };
    static const WeightedAction Actions[];

    int below(int n) { return Below(random_, n); }
    bool percent(int p) { return Percent(random_, p); }
    template <typename T> T pickOne(const QList<T> &items) { return PickOne(random_, items); }

    // The run's frame.
    void openWindow();
    void randomAction();
    void begin(const QString &description);
    // More of the same action's description.
    void more(const QString &text);
    void startAction();
    void finishAction();
    void settle();
    void activateWindow();
    void fail(const QString &what);
    void tally(const QString &what, int count = 1);
    bool failed() const { return !failure_.isEmpty(); }
    QByteArray digest() const;
    void record();

    // The actions.
    void typeText();
    void commitText();
    void pressKey();
    void undoOrRedo();
    void pasteClipboard();
    void changeClipboard();
    void clickCell();
    void doubleClickCell();
    void clickNameBox();
    void rowButton();
    void loadButton();
    void saveButton();
    void calcButton();
    void printButton();
    void exitButton();
    void cellMenu();
    void typingBoxMenu();
    void nameBoxMenu();
    void menuKey();
    void dropFiles();
    void dropText();
    void wheelOnSheet();
    void awayAndBack();
    void restartProgram();

    // Their parts.
    TStringGrid *pickGrid();
    QWidget *keyTarget() const;
    QString where() const;
    void sendText(const QString &text);
    QString setClipboard();
    bool showCell(TStringGrid *grid, int modelRow, QPoint &point);
    void click(QWidget *top, QPoint point, Qt::MouseButton button, bool twice = false);
    void pressButton(QPushButton *button, const char *name, const QString &more = QString());
    void contextMenuAt(QWidget *top, QPoint point);
    void regainActivation();
    void takeMenuItem();
    void leaveWindow();
    void whileDialogShows();

    // The dialogs' answers and what the actions promise.
    std::optional<QString> answerFileDialog(Platform::FileDialogKind kind);
    void checkChoices();
    void checkCompletedCalculation();
    void checkListing();
    void checkWindow();
    void checkResults();
    void checkSheet(const char *side, TStringGrid &grid);
    void checkBox(const QString &where, const QLineEdit &box, const QByteArray &held);

    // The checks of a burst.
    void checkBurst();
    void saveAndLoadThroughTheWindow();
    void undoAllAndRedoAll();

    RandomPlatform &platform_;
    QString folder_;
    quint32 seed_;
    bool trace_;
    QRandomGenerator random_;
    RandomTexts texts_;
    RunFiles files_;
    std::unique_ptr<TForm1> form_;
    QAction *undoAction_ = nullptr;
    QAction *redoAction_ = nullptr;
    std::unique_ptr<QWidget> elsewhere_; // another program's window

    int index_ = 0;
    bool nested_ = false; // an action taken while pages print
    bool nestedRan_ = false;
    QString description_;
    QString outerDescription_; // of the action whose pages print
    QString failure_;
    QStringList log_;
    QByteArrayList digests_;   // the data after each action, the start first
    QMap<QString, int> tally_; // what the run did, for its last words

    // One action's bookkeeping.
    qsizetype errorsBefore_ = 0;
    qsizetype messagesBefore_ = 0;
    bool mayFail_ = false; // whether the action may end in the error box
    bool printedToRecorder_ = false;
    QList<RunFiles::Choice> choices_;
    std::function<void()> afterAction_; // the action's own check
    std::optional<QString> forcedAnswer_;
    QTimer menuTimer_;
    QTimer printTimer_;
};

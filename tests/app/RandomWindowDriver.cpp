/*
 * Drives the program's window with a seeded run of random user actions and checks after each that
 * the window, the data, the files and the results agree. Run repeats startAction, one weighted
 * action and finishAction, which lets events settle, checks, and records a digest of the data. At
 * the end of each burst, checkBurst saves, loads, undoes and redoes, and holds the undo steps to
 * those digests. File dialogs call back into answerFileDialog, and zero-interval timers act while
 * a menu is open or pages go out. The first failure is kept and ends the run.
 */
#include "RandomWindowDriver.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/grid/TypedText.h"
#include "app/history/WindowHistory.h"
#include "app/results/CollectedSample.h"
#include "app/results/LiveResults.h"
#include "app/results/ResultsWindow.h"
#include "app/window/StatusLabel.h"
#include "app/window/TForm1.h"
#include "CrashNote.h"
#include "datafile/PrintedListing.h"
#include "DocumentWindow.h"
#include "estimation/Estimate.h"
#include "RandomPlatform.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Every figure of the estimates, in one list to compare.
QList<Figure> figuresOf(const Estimates &e)
{
    // Both sides of the comparison in checkResults pass through here, so the order is free as long
    // as it is fixed. The counts go in as long double so that a differing n shows up too. A figure
    // left out of this list would not be compared.
    QList<Figure> all{e.confidence, static_cast<long double>(e.x.n),
                      static_cast<long double>(e.y.n)};
    for (const SampleEstimates *s : {&e.x, &e.y})
        all << s->mean << s->variance << s->sd << s->se << s->ciLow << s->ciHigh << s->min << s->q1
            << s->median << s->q3 << s->max;
    for (const TestEstimates *t : {&e.student, &e.welch})
        all << t->t << t->df << t->pTwoSided << t->pLess << t->pGreater << t->difference << t->se
            << t->ciLow << t->ciHigh;
    const EffectEstimates &d = e.effect;
    all << d.cohenD << d.cohenDCiLow << d.cohenDCiHigh << d.hedgesG << d.hedgesGCiLow
        << d.hedgesGCiHigh;
    const CheckEstimates &c = e.checks;
    all << c.f << c.fDf1 << c.fDf2 << c.fP << c.leveneW << c.leveneP << c.brownForsytheW
        << c.brownForsytheP << c.shapiroXW << c.shapiroXP << c.shapiroYW << c.shapiroYP;
    return all;
}

// A text for the log: its start with line ends and tabs shown, and its
// length when it is long.
QString quoted(const QString &text)
{
    // Counted before the replacements below, so the shown part can come out longer than 48. A text
    // of 70000 digits gives its first 48 and "(70000 characters)".
    constexpr qsizetype Shown = 48;
    QString start = text.left(Shown);
    // The backslash is doubled first; done later, it would double the backslashes that the other
    // replacements put in.
    start.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(QChar(0x1a), QStringLiteral("\\x1a"));
    if (text.size() > Shown)
        return QStringLiteral("\"%1…\" (%2 characters)").arg(start, QString::number(text.size()));
    return u'"' + start + u'"';
}

// One entry of the key table: the name goes into the log, the key and modifiers to
// QTest::keyClick. pressKey draws evenly over the entries, so repeating an entry is its weight:
// Return, listed three times, comes three times as often as F2.
struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys a user presses while editing, the commonest several times.
const Key Keys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
    {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
    {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
    {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
};

// The deepest widget of top under point, and the point in its coordinates.
QWidget *widgetAt(QWidget *top, QPoint point, QPoint &local)
{
    // childAt gives null where no child lies under the point, and then top itself is the target,
    // as for a click on a line edit without children there.
    QWidget *target = top->childAt(point);
    if (target == nullptr)
        target = top;
    local = target->mapFrom(top, point);
    return target;
}

} // namespace

// The weights are relative and add up to 210, so typeText is drawn 28 times in 210 and
// restartProgram once. Changing a weight or the order of the entries changes what a given seed
// does, and a seed noted from an earlier failure then plays another run.
const RandomWindowDriver::WeightedAction RandomWindowDriver::Actions[] = {
    {28, &RandomWindowDriver::typeText, "typeText"},
    {8, &RandomWindowDriver::commitText, "commitText"},
    {36, &RandomWindowDriver::pressKey, "pressKey"},
    {16, &RandomWindowDriver::undoOrRedo, "undoOrRedo"},
    {18, &RandomWindowDriver::pasteClipboard, "pasteClipboard"},
    {3, &RandomWindowDriver::changeClipboard, "changeClipboard"},
    {20, &RandomWindowDriver::clickCell, "clickCell"},
    {3, &RandomWindowDriver::doubleClickCell, "doubleClickCell"},
    {8, &RandomWindowDriver::clickNameBox, "clickNameBox"},
    {16, &RandomWindowDriver::rowButton, "rowButton"},
    {6, &RandomWindowDriver::loadButton, "loadButton"},
    {6, &RandomWindowDriver::saveButton, "saveButton"},
    {6, &RandomWindowDriver::calcButton, "calcButton"},
    {4, &RandomWindowDriver::printButton, "printButton"},
    {1, &RandomWindowDriver::exitButton, "exitButton"},
    {6, &RandomWindowDriver::cellMenu, "cellMenu"},
    {8, &RandomWindowDriver::typingBoxMenu, "typingBoxMenu"},
    {4, &RandomWindowDriver::nameBoxMenu, "nameBoxMenu"},
    {2, &RandomWindowDriver::dropFiles, "dropFiles"},
    {2, &RandomWindowDriver::wheelOnSheet, "wheelOnSheet"},
    {3, &RandomWindowDriver::awayAndBack, "awayAndBack"},
    {1, &RandomWindowDriver::restartProgram, "restartProgram"},
    {3, &RandomWindowDriver::menuKey, "menuKey"},
    {2, &RandomWindowDriver::dropText, "dropText"},
};

// The texts and the files are handed the same random_, so one seed settles the actions and their
// contents together, and one draw more or less anywhere shifts what follows. The callbacks and
// timers set here capture this; the destructor takes the callbacks off the platform, which is held
// by reference and not owned.
RandomWindowDriver::RandomWindowDriver(RandomPlatform &platform, const QString &folder,
                                       quint32 seed, bool trace)
    : platform_(platform), folder_(folder), seed_(seed), trace_(trace), random_(seed),
      texts_(random_), files_(random_, texts_, folder)
{
    CrashNote::Install();
    // 終了 hides the window; the run shows it again, as a user starts the
    // program again, rather than have Qt end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    platform_.chooseFile = [this](Platform::FileDialogKind kind) { return answerFileDialog(kind); };
    platform_.whileShown = [this] { whileDialogShows(); };
    platform_.pdfFile = QDir(folder_).filePath(QStringLiteral("listing.pdf"));

    // A second top-level window, because the activation has to go somewhere for the main window to
    // lose it; leaveWindow shows and hides it.
    elsewhere_ = std::make_unique<QLineEdit>();
    elsewhere_->setWindowTitle(QStringLiteral("another program"));
    elsewhere_->resize(200, 30);

    // A single shot of interval 0 fires the next time events are processed. An open menu keeps
    // processing them, so a timer started just before the menu opens reaches takeMenuItem while
    // the menu is showing.
    menuTimer_.setSingleShot(true);
    menuTimer_.setInterval(0);
    QObject::connect(&menuTimer_, &QTimer::timeout, [this] { takeMenuItem(); });
    printTimer_.setSingleShot(true);
    printTimer_.setInterval(0);
    QObject::connect(&printTimer_, &QTimer::timeout, [this] {
        // The user goes on working while the pages go out.
        outerDescription_ = description_;
        tally(QStringLiteral("actions while pages print"));
        // nested_ holds during the inner action alone and steers begin, randomAction and
        // printButton. nestedRan_ stays set until the next startAction, so the checks after the
        // outer action know that the data may have changed under it. mayFail_ covers error boxes
        // of the inner action.
        nested_ = true;
        nestedRan_ = true;
        mayFail_ = true;
        randomAction();
        nested_ = false;
    });
}

RandomWindowDriver::~RandomWindowDriver()
{
    // The callbacks go before the window does, so that nothing the closing window sets off reaches
    // back into the driver.
    platform_.chooseFile = nullptr;
    platform_.whileShown = nullptr;
    platform_.whenPrinting = nullptr;
    form_.reset();
}

// Serves the first start and restartProgram alike, so it resets what belongs to one window: the
// two actions found, the remembered data file and the digests. A new window comes with a new
// document, and states of the old one must not count as states that undo may give back.
void RandomWindowDriver::openWindow()
{
    form_ = std::make_unique<DocumentWindow>(platform_);
    form_->show();
    // The actions are found by their shortcuts. Both pointers are emptied first, since a restart
    // leaves them pointing into the destroyed window, and Run takes a null as a failure.
    undoAction_ = redoAction_ = nullptr;
    for (QAction *action : form_->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)))
            undoAction_ = action;
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
            redoAction_ = action;
    }
    files_.ForgetDataFile();
    digests_.clear();
    activateWindow();
    // 結果 follows every action of the run.
    for (QAction *action : form_->actions())
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_R)))
            action->trigger();
    if (!form_->findChild<ResultsWindow *>())
        fail(QStringLiteral("Ctrl+R opened no results window"));
    // The results window may have taken the activation, which the actions and checkWindow expect
    // the main window to have.
    activateWindow();
}

// Returns an empty string when nothing failed, otherwise a report with the seed, the action, its
// description and the command values to repeat it. The counts of what was done go to standard
// error in either case, so that a run shows how much it really covered.
QString RandomWindowDriver::Run(int count)
{
    // The clipboard outlives a run; each starts with an empty one.
    QGuiApplication::clipboard()->clear();
    openWindow();
    if (!undoAction_ || !redoAction_)
        fail(QStringLiteral("the window has no undo and redo actions"));
    // The state before the first action gets its digest too, since undoing everything can lead
    // back to it.
    record();
    // A burst is 20 to 59 actions long, as below(40) gives 0 to 39. The last action of a run ends
    // a burst as well, so even a run of 5 actions gets its check.
    int burstEnd = below(40) + 20;
    for (index_ = 0; index_ < count && !failed(); ++index_) {
        startAction();
        randomAction();
        finishAction();
        if (!failed() && (index_ + 1 == burstEnd || index_ + 1 == count)) {
            checkBurst();
            burstEnd = index_ + 1 + below(40) + 20;
        }
    }
    CrashNote::Set("");
    QStringList counts;
    for (auto done = tally_.cbegin(); done != tally_.cend(); ++done)
        counts << QStringLiteral("%1 %2").arg(done.value()).arg(done.key());
    fprintf(stderr, "random window actions, seed %u, %d actions: %s\n", seed_, index_,
            qPrintable(counts.join(QStringLiteral(", "))));
    if (!failed())
        return QString();
    // The loop has stepped past the failed action by now. A failure in action 120 leaves index_ at
    // 121: the report names 120, and 121 is the smallest count that takes this action in when the
    // run is repeated.
    return QStringLiteral("seed %1, action %2 of %3: %4\n  %5\n  (again: TTEST_RANDOM_SEED=%1 "
                          "TTEST_RANDOM_ACTIONS=%6; TTEST_RANDOM_TRACE=1 lists the actions)")
        .arg(QString::number(seed_), QString::number(index_ - 1), QString::number(count),
             description_, failure_, QString::number(index_));
}

void RandomWindowDriver::randomAction()
{
    int total = 0;
    for (const WeightedAction &weighted : Actions)
        total += weighted.weight;
    // Comes round again only for an action refused while nested. The refused draw has used up a
    // number, and does so again when the seed is repeated.
    for (;;) {
        // The draw walks down the table, taking off each weight it passes. A draw of 30 is not
        // below the 28 of typeText, leaves 2, and 2 is below the 8 of commitText, which is chosen.
        int drawn = below(total);
        const WeightedAction *chosen = Actions;
        while (drawn >= chosen->weight)
            drawn -= (chosen++)->weight;
        // A drop taken while pages print waits on a clock; the program's end
        // cannot come in the middle of one of its own actions.
        if (nested_ && (chosen->action == &RandomWindowDriver::dropFiles ||
                        chosen->action == &RandomWindowDriver::restartProgram))
            continue;
        tally(chosen->name);
        (this->*chosen->action)();
        return;
    }
}

// Starts the description afresh, where more() adds to it as the action unfolds. A nested action is
// put behind the outer one's description, so a failure names both. The call with an empty text
// adds nothing but passes the new description on to the crash note and the trace.
void RandomWindowDriver::begin(const QString &description)
{
    description_ =
        nested_ ? outerDescription_ + QStringLiteral(" | while the pages print: ") + description
                : description;
    more(QString());
}

// Called ahead of the step it describes, so that a crash inside the step leaves its words in the
// note. With tracing on, an addition is printed by itself and a fresh description, known by the
// empty text, as the whole note.
void RandomWindowDriver::more(const QString &text)
{
    description_ += text;
    const QByteArray note = QStringLiteral("seed %1, action %2: %3")
                                .arg(QString::number(seed_), QString::number(index_), description_)
                                .toUtf8();
    CrashNote::Set(note);
    if (trace_ && !text.isEmpty())
        fprintf(stderr, "  ... %s\n", qPrintable(text));
    else if (trace_)
        fprintf(stderr, "%s\n", note.constData());
}

// Marks how long the platform's lists of errors and messages are, so that the checks can tell what
// this action added to them. mayFail_ starts as false, and an action for which an error box is a
// proper outcome sets it itself; otherwise finishAction takes a box as a failure.
void RandomWindowDriver::startAction()
{
    errorsBefore_ = platform_.errors.size();
    messagesBefore_ = platform_.messages.size();
    mayFail_ = false;
    nestedRan_ = false;
    afterAction_ = nullptr;
    printedToRecorder_ = false;
    choices_.clear();
}

// The order matters. Events settle first, so that boxes and changes from posted work count for
// this action. checkListing comes before checkChoices, which moves the error mark on to the
// present and would hide an error from it. The digest is recorded last, after the checks, and is
// the state that a later undo may give back.
void RandomWindowDriver::finishAction()
{
    settle();
    if (failed())
        return;
    if (!form_->isVisible()) {
        more(QStringLiteral("; the window shown again"));
        form_->show();
        activateWindow();
    }
    const bool errorShown = platform_.errors.size() > errorsBefore_;
    if (errorShown && !mayFail_)
        fail(QStringLiteral("an error box: ") + platform_.errors.last());
    checkListing();
    checkChoices();
    // The check is taken out of the member before it runs, so it runs once and cannot linger into
    // the next action.
    if (afterAction_)
        std::exchange(afterAction_, nullptr)();
    checkWindow();
    checkResults();
    record();
}

// Two rounds, because handling one event may post another. Deferred deletes are sent by hand,
// since processEvents leaves them waiting when no event loop encloses it; a widget given to
// deleteLater is then really gone before the checks look at the window.
void RandomWindowDriver::settle()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// keyTarget and where() ask QApplication for the focus widget, which exists only while one of the
// application's windows is active, so the activation is waited for, up to 5 seconds, and not just
// requested.
void RandomWindowDriver::activateWindow()
{
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get(), 5000))
        fail(QStringLiteral("the window does not become active"));
}

void RandomWindowDriver::tally(const QString &what, int count)
{
    tally_[what] += count;
}

// Keeps the first failure, as later ones may be no more than its consequences. It stops nothing by
// itself: a caller that cannot go on must return, and the loop in Run ends at its next look at
// failed().
void RandomWindowDriver::fail(const QString &what)
{
    if (failure_.isEmpty())
        failure_ = what;
}

QByteArray RandomWindowDriver::digest() const
{
    return WindowSnapshot::Of(form_->data()).Digest();
}

// Appends one digest for the present state, in the order in which undoAllAndRedoAll later walks
// them backwards. The log line carries its first 12 hex digits, enough to see at which action two
// runs of a seed part.
void RandomWindowDriver::record()
{
    digests_ << digest();
    QString line = QStringLiteral("%1 %2 %3")
                       .arg(QString::number(index_), description_,
                            QString::fromLatin1(digests_.last().toHex().left(12)));
    for (qsizetype i = errorsBefore_; i < platform_.errors.size(); ++i)
        line += QStringLiteral(" [error: %1]").arg(platform_.errors[i]);
    for (qsizetype i = messagesBefore_; i < platform_.messages.size(); ++i)
        line += QStringLiteral(" [message: %1]").arg(quoted(FromCp932(platform_.messages[i])));
    if (undoAction_)
        line += QStringLiteral(" [%1]").arg(undoAction_->text());
    // The folder differs from run to run; with it replaced, the lines of two runs with one seed
    // can be compared.
    line.replace(folder_, QStringLiteral("<folder>"));
    log_ << line;
    if (trace_)
        fprintf(stderr, "  -> %s\n", qPrintable(line));
}

// ---- The actions ----

TStringGrid *RandomWindowDriver::pickGrid()
{
    return percent(55) ? form_->StringGridX : form_->StringGridY;
}

// A key goes to the widget with the focus, or to the window when nothing has it, so the caller
// never gets a null.
QWidget *RandomWindowDriver::keyTarget() const
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused : form_.get();
}

// Names the focus for descriptions and failures, such as "X row 3 (box)" while the typing box has
// it. The row is the sheet's own number, whereas the click actions log the row of the model; the
// two need not be equal.
QString RandomWindowDriver::where() const
{
    QWidget *focused = QApplication::focusWidget();
    if (focused == nullptr)
        return QStringLiteral("nowhere");
    if (focused == form_->EditXLabel)
        return QStringLiteral("the X name box");
    if (focused == form_->EditYLabel)
        return QStringLiteral("the Y name box");
    for (TStringGrid *grid : {form_->StringGridX, form_->StringGridY}) {
        if (focused == grid || grid->isAncestorOf(focused))
            return QStringLiteral("%1 row %2%3")
                .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y'))
                .arg(grid->sheet().CurrentCell().row)
                .arg(focused == grid->TypingBox() ? QStringLiteral(" (box)") : QString());
    }
    if (auto *button = qobject_cast<QPushButton *>(focused))
        return button->text().simplified();
    return QString::fromLatin1(focused->metaObject()->className());
}

void RandomWindowDriver::sendText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One key for each character, a pair of surrogates included.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        // Together with the loop's own step this moves past the whole piece. "a😀" has three units
        // and gives two keys: one unit at 0, then two at 1. A high surrogate at the very end goes
        // out alone.
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, piece);
        QApplication::sendEvent(keyTarget(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, piece);
        // The target is asked for anew, because the press may have moved the focus, for instance
        // into a box it opened.
        QApplication::sendEvent(keyTarget(), &release);
    }
}

void RandomWindowDriver::typeText()
{
    const QString text = texts_.Typed();
    begin(QStringLiteral("type %1 into %2").arg(quoted(text), where()));
    sendText(text);
}

void RandomWindowDriver::commitText()
{
    const QString text = texts_.Committed();
    QWidget *target = keyTarget();
    // Described before the test below, so an action that finds no taker for its text still stands
    // in the log.
    begin(QStringLiteral("input method commits %1 into %2").arg(quoted(text), where()));
    // Only a widget that takes input from an input method is sent it.
    if (!target->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

void RandomWindowDriver::pressKey()
{
    const Key &key = Keys[below(static_cast<int>(std::size(Keys)))];
    begin(QStringLiteral("%1 in %2").arg(QLatin1String(key.name), where()));
    // Space or Return on a focused button presses it.
    mayFail_ = true;
    QTest::keyClick(keyTarget(), key.key, key.modifiers);
}

// Of a hundred draws, 60 undo, 25 redo with Ctrl+Y and 15 with Ctrl+Shift+Z. The keys go to the
// focused widget, whatever it is, so the shortcut must work from a box, a sheet or a button.
void RandomWindowDriver::undoOrRedo()
{
    const int drawn = below(100);
    const char *name = drawn < 60 ? "Ctrl+Z" : drawn < 85 ? "Ctrl+Y" : "Ctrl+Shift+Z";
    begin(QStringLiteral("%1 in %2").arg(QLatin1String(name), where()));
    // The focus stays where it was: in a sheet, whose box the step may
    // have taken away, or on the control that had it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    TStringGrid *grid = nullptr;
    for (TStringGrid *sheet : {form_->StringGridX, form_->StringGridY})
        if (focused && (focused == sheet || sheet->isAncestorOf(focused)))
            grid = sheet;
    // The check waits in afterAction_ until finishAction has let events settle, as a box may be
    // closed and opened again in between. A nested step sets none, since the member belongs to the
    // outer action.
    if (focused && !nested_)
        afterAction_ = [this, focused, grid] {
            QWidget *now = QApplication::focusWidget();
            // In a sheet the focus may pass between the grid and what lies inside it. Elsewhere it
            // must be the very same widget, and the QPointer turns null if that was deleted.
            const bool kept =
                grid ? now && (now == grid || grid->isAncestorOf(now)) : focused && now == focused;
            if (!kept)
                fail(QStringLiteral("undo or redo took the focus to ") + where());
        };
    if (drawn < 60)
        QTest::keyClick(keyTarget(), Qt::Key_Z, Qt::ControlModifier);
    else if (drawn < 85)
        QTest::keyClick(keyTarget(), Qt::Key_Y, Qt::ControlModifier);
    else
        QTest::keyClick(keyTarget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// Fills the clipboard and returns words for the log. Of a hundred draws 85 give text, 5 nothing, 4
// HTML, 3 an image and 3 a file's URL, so that pastes also meet contents without plain text of
// their own.
QString RandomWindowDriver::setClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const int drawn = below(100);
    if (drawn < 85) {
        const QString text = texts_.Clipboard();
        clipboard->setText(text);
        return quoted(text);
    }
    if (drawn < 90) {
        clipboard->clear();
        return QStringLiteral("nothing");
    }
    // Made only after the two cases that return without it. The clipboard takes ownership in
    // setMimeData, and each path from here on hands the object over.
    auto *mime = new QMimeData;
    if (drawn < 94) {
        mime->setHtml(QStringLiteral("<b>12</b>"));
        clipboard->setMimeData(mime);
        return QStringLiteral("HTML only");
    }
    if (drawn < 97) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
        clipboard->setMimeData(mime);
        return QStringLiteral("an image");
    }
    // A path of its own: the run's folder differs from run to run.
    mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/home/user/a.dat"))});
    clipboard->setMimeData(mime);
    return QStringLiteral("a file's URL");
}

void RandomWindowDriver::pasteClipboard()
{
    // A first short note for the time while the clipboard is being filled; the second begin
    // replaces it once the contents are known, before the key that pastes them.
    begin(QStringLiteral("clipboard"));
    const QString held = setClipboard();
    const bool shiftInsert = percent(30);
    begin(QStringLiteral("%1 in %2, the clipboard holding %3")
              .arg(QLatin1String(shiftInsert ? "Shift+Insert" : "Ctrl+V"), where(), held));
    mayFail_ = true; // a paste too long for a full sheet
    if (shiftInsert)
        QTest::keyClick(keyTarget(), Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(keyTarget(), Qt::Key_V, Qt::ControlModifier);
}

void RandomWindowDriver::changeClipboard()
{
    begin(QStringLiteral("clipboard"));
    const QString held = setClipboard();
    begin(QStringLiteral("another program puts %1 on the clipboard").arg(held));
}

// Scrolls the row into view and draws a point in the visible part of its cell. The cell is cut to
// the viewport, so a point never falls on a part outside it, and an empty rest gives false before
// below() is asked for a number under 0 or less. On false, point is left as it was and the callers
// skip the click.
bool RandomWindowDriver::showCell(TStringGrid *grid, int modelRow, QPoint &point)
{
    const QModelIndex index = grid->model()->index(modelRow, 0);
    if (!index.isValid())
        return false;
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index).intersected(grid->viewport()->rect());
    if (cell.isEmpty())
        return false;
    point = QPoint(cell.left() + below(cell.width()), cell.top() + below(cell.height()));
    return true;
}

// Takes the point in the coordinates of top and sends the click to the deepest widget there, since
// QTest delivers it to the widget named: a typing box open over a cell has to get it instead of
// the viewport.
void RandomWindowDriver::click(QWidget *top, QPoint point, Qt::MouseButton button, bool twice)
{
    QPoint local;
    QWidget *target = widgetAt(top, point, local);
    if (twice)
        QTest::mouseDClick(target, button, Qt::NoModifier, local);
    else
        QTest::mouseClick(target, button, Qt::NoModifier, local);
}

void RandomWindowDriver::clickCell()
{
    TStringGrid *grid = pickGrid();
    const char side = grid == form_->StringGridX ? 'X' : 'Y';
    const int rows = grid->model()->rowCount();
    const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const int drawn = below(100);
    QPoint point;
    if (drawn < 8) {
        // Below the last row, where there is room.
        const QModelIndex last = grid->model()->index(rows - 1, 0);
        grid->scrollTo(last);
        const int bottom = grid->visualRect(last).bottom();
        begin(QStringLiteral("click the %1 sheet below its rows").arg(QLatin1Char(side)));
        if (bottom + 5 < grid->viewport()->height())
            click(grid->viewport(), QPoint(20, bottom + 5), Qt::LeftButton);
        return;
    }
    // Of a hundred draws 37 go to the current row or a neighbour, 25 to the last row and 30 to any
    // row; the other 8 were used above. below(3) - 1 is -1, 0 or 1, and the clamp turns -1 at the
    // first row into 0. It needs at least one row.
    const int row = drawn < 45   ? std::clamp(current + below(3) - 1, 0, rows - 1)
                    : drawn < 70 ? rows - 1
                                 : below(rows);
    begin(QStringLiteral("click %1 model row %2").arg(QLatin1Char(side)).arg(row));
    if (showCell(grid, row, point))
        click(grid->viewport(), point, Qt::LeftButton);
}

void RandomWindowDriver::doubleClickCell()
{
    TStringGrid *grid = pickGrid();
    const int row = below(grid->model()->rowCount());
    begin(QStringLiteral("double-click %1 model row %2")
              .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y'))
              .arg(row));
    QPoint point;
    if (showCell(grid, row, point))
        click(grid->viewport(), point, Qt::LeftButton, true);
}

void RandomWindowDriver::clickNameBox()
{
    QLineEdit *box = percent(50) ? form_->EditXLabel : form_->EditYLabel;
    begin(QStringLiteral("click the %1 name box")
              .arg(QLatin1Char(box == form_->EditXLabel ? 'X' : 'Y')));
    click(box, QPoint(below(box->width()), box->height() / 2), Qt::LeftButton, percent(10));
}

// Of a hundred presses 70 are by mouse, 20 by Space and 10 by Return. One draw settles both the
// description and the way, so the two agree.
void RandomWindowDriver::pressButton(QPushButton *button, const char *name, const QString &more)
{
    const int drawn = below(100);
    const char *how = drawn < 70 ? "by mouse" : drawn < 90 ? "by Space" : "by Return";
    begin(QStringLiteral("%1 %2").arg(QString::fromUtf8(name), QLatin1String(how)) + more);
    if (drawn < 70) {
        // The geometry is in the coordinates of the button's parent, so this takes the button to
        // be a direct child of the window.
        click(form_.get(), button->geometry().center(), Qt::LeftButton);
        return;
    }
    // Tab brings the focus there first.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, drawn < 90 ? Qt::Key_Space : Qt::Key_Return);
}

void RandomWindowDriver::rowButton()
{
    switch (below(4)) {
    case 0:
        pressButton(form_->AddXButton, "追加（X）");
        break;
    case 1:
        pressButton(form_->AddYButton, "追加（Y）");
        break;
    case 2:
        pressButton(form_->DelXButton, "削除（X）");
        break;
    default:
        pressButton(form_->DelYButton, "削除（Y）");
        break;
    }
}

void RandomWindowDriver::loadButton()
{
    mayFail_ = true;
    pressButton(form_->LoadButton, "読出");
}

void RandomWindowDriver::saveButton()
{
    mayFail_ = true;
    pressButton(form_->SaveButton, "保存");
}

void RandomWindowDriver::calcButton()
{
    mayFail_ = true;
    pressButton(form_->CalcButton, "計算");
}

void RandomWindowDriver::printButton()
{
    mayFail_ = true;
    platform_.hasPrinter = percent(92);
    platform_.toPdf = percent(30);
    // Work goes on during printing only for an outer action on the PDF printer, so a nested 印刷
    // cannot set off a third level. The last draw is made only when the first two conditions hold.
    const bool workOn = !nested_ && platform_.toPdf && percent(50);
    const QString printer = QLatin1String(!platform_.hasPrinter ? "no printer"
                                          : platform_.toPdf     ? "the PDF printer"
                                                                : "the recording printer");
    // The user's next action comes once the pages go out.
    if (workOn)
        platform_.whenPrinting = [this] {
            printTimer_.start();
            platform_.whenPrinting = nullptr;
        };
    // Set only for a listing that goes to the recording printer as an action of its own, since
    // checkListing compares the lines that printer has kept.
    printedToRecorder_ = !nested_ && platform_.hasPrinter && !platform_.toPdf;
    pressButton(form_->PButton, "印刷",
                QStringLiteral(" on %1%2")
                    .arg(printer, QLatin1String(workOn ? ", working on as the pages go out" : "")));
    // A press that never reached the printer leaves the callback set, and a timer may still be
    // waiting. Both are taken back here, or they would go off in some later action. A nested press
    // leaves them to the outer one.
    if (!nested_) {
        platform_.whenPrinting = nullptr;
        printTimer_.stop();
    }
}

void RandomWindowDriver::exitButton()
{
    pressButton(form_->ExitButton, "終了");
}

void RandomWindowDriver::restartProgram()
{
    begin(QStringLiteral("the program ends and starts again"));
    // The old window is gone before openWindow makes the next; left to the assignment there, the
    // new one would be built while the old still lived.
    form_.reset();
    openWindow();
}

// Plays a right click in its parts: press, context menu event, release. The timer is started
// first, because sending the event may not return until the menu has closed, and takeMenuItem has
// to act in the meantime. The widgets are held in QPointers, as the press or the chosen item can
// delete a typing box.
void RandomWindowDriver::contextMenuAt(QWidget *top, QPoint point)
{
    QPointer<QWidget> alive(top);
    QPoint local;
    QPointer<QWidget> target = widgetAt(top, point, local);
    menuTimer_.start();
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, local);
    // The press may have moved the current cell, and the menu opens over
    // whatever is under the pointer now.
    if (alive)
        target = widgetAt(top, point, local);
    if (target) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local),
                                Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Where no menu opened and no events ran, the timer is still waiting and would otherwise fire
    // in a later action.
    menuTimer_.stop();
    regainActivation();
    // The button must come up again somewhere. If the target is gone the release goes to top, and
    // if that is gone too, to the window; local belongs to the target's coordinates, so a fixed
    // point replaces it.
    QWidget *released = target ? target.data() : alive ? alive.data() : form_.get();
    QTest::mouseRelease(released, Qt::RightButton, Qt::NoModifier, target ? local : QPoint(1, 1));
}

void RandomWindowDriver::regainActivation()
{
    // Qt's offscreen platform leaves the activation with the closed menu; a
    // desktop gives it back to the window.
    if (!form_->isActiveWindow())
        activateWindow();
}

void RandomWindowDriver::menuKey()
{
    begin(QStringLiteral("menu key in ") + where());
    mayFail_ = true; // a paste too long for a full sheet
    // The menu opens for the focused widget, where its text cursor is.
    QWidget *target = keyTarget();
    const QPoint at = target->rect().center();
    menuTimer_.start();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at),
                            Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    menuTimer_.stop();
    regainActivation();
}

// Runs from menuTimer_ while the menu shows, and does nothing if no popup is open. It picks any
// item, separators and disabled ones included, or leaves the menu alone in 8 cases of 100. The
// closing loop sends at most four Escapes, enough for nested menus and yet bounded; a menu still
// open after that is reported by checkWindow.
void RandomWindowDriver::takeMenuItem()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return;
    const QList<QAction *> items = menu->actions();
    if (items.isEmpty() || percent(8)) {
        more(QStringLiteral(", the menu closed with Escape"));
    } else {
        QAction *item = pickOne(items);
        QString name = item->isSeparator() ? QStringLiteral("a separator") : quoted(item->text());
        if (!item->isEnabled())
            name += QStringLiteral(" (disabled)");
        more(QStringLiteral(", item ") + name);
        // The shortcut after the tab and the mnemonic's ampersand are cut off for the count, so
        // "&Paste" with a tab and "Ctrl+V" counts as "Paste".
        tally(QStringLiteral("menu item ") +
              (item->isSeparator() ? QStringLiteral("separator")
                                   : item->text().section(u'\t', 0, 0).remove(u'&')));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
    }
    // A click on a separator or a disabled item leaves the menu open.
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

void RandomWindowDriver::cellMenu()
{
    TStringGrid *grid = pickGrid();
    const int row = below(grid->model()->rowCount());
    begin(QStringLiteral("right-click on %1 model row %2")
              .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y'))
              .arg(row));
    mayFail_ = true; // a paste too long for a full sheet
    QPoint point;
    if (showCell(grid, row, point))
        contextMenuAt(grid->viewport(), point);
}

void RandomWindowDriver::typingBoxMenu()
{
    TStringGrid *grid = form_->StringGridY->TypingBox() ? form_->StringGridY : form_->StringGridX;
    if (!grid->TypingBox()) {
        // The user clicks the current cell first, which opens its box.
        grid = pickGrid();
        QPoint point;
        const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
        begin(QStringLiteral("click %1 model row %2 to open its box")
                  .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y'))
                  .arg(row));
        if (showCell(grid, row, point))
            click(grid->viewport(), point, Qt::LeftButton);
        settle();
    }
    // Asked for again, because the click above may have opened the box only as the events settled.
    // If there is still none, or it is hidden, the action ends with its description logged.
    QLineEdit *box = grid->TypingBox();
    begin(QStringLiteral("right-click in the %1 typing box, row %2")
              .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y'))
              .arg(grid->sheet().CurrentCell().row));
    if (!box || !box->isVisible())
        return;
    mayFail_ = true; // a paste too long for a full sheet
    contextMenuAt(box, QPoint(below(box->width()), box->height() / 2));
}

void RandomWindowDriver::nameBoxMenu()
{
    QLineEdit *box = percent(50) ? form_->EditXLabel : form_->EditYLabel;
    begin(QStringLiteral("right-click in the %1 name box")
              .arg(QLatin1Char(box == form_->EditXLabel ? 'X' : 'Y')));
    contextMenuAt(box, QPoint(below(box->width()), box->height() / 2));
}

void RandomWindowDriver::dropFiles()
{
    mayFail_ = true;
    QList<QUrl> urls;
    const int drawn = below(100);
    QString what;
    if (drawn < 75) {
        // A dropped file is chosen as an open dialog would choose it and noted in choices_, so
        // checkChoices holds the drop to the same promises as a load through the dialog. This
        // happens in 75 draws of 100.
        const RunFiles::Choice choice =
            files_.Choose(Platform::FileDialogKind::Open, form_->data());
        if (!files_.Problem().isEmpty())
            fail(files_.Problem());
        if (choice.answer == RunFiles::Answer::Cancel) {
            // Dragged over the window and taken away again.
            begin(QStringLiteral("a file dragged over the window and away"));
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(folder_)});
            QDragEnterEvent enter(QPoint(280, 200), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(form_.get(), &enter);
            QDragLeaveEvent leave;
            QApplication::sendEvent(form_.get(), &leave);
            return;
        }
        choices_ << choice;
        urls << QUrl::fromLocalFile(choice.path);
        what = QFileInfo(choice.path).fileName();
    } else if (drawn < 88) {
        urls << QUrl::fromLocalFile(QDir(folder_).filePath(QStringLiteral("a.dat")))
             << QUrl::fromLocalFile(QDir(folder_).filePath(QStringLiteral("b.dat")));
        // Neither this nor the web address puts a choice in choices_, so no file outcome is
        // checked; the window, its results and the digest still are.
        what = QStringLiteral("two files");
    } else {
        urls << QUrl(QStringLiteral("https://example.org/a.dat"));
        what = QStringLiteral("a web address");
    }
    begin(QStringLiteral("drop %1 on the window").arg(what));
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(20 + below(500), 20 + below(380));
    // The enter comes before the drop, as Qt brings them. Both events point at mime without owning
    // it, and it lives until the end of the function, past the settling below.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    // The drop is taken once it has ended.
    settle();
}

void RandomWindowDriver::dropText()
{
    // Text dragged from another program onto a name box or the open typing
    // box, which take drops as line edits do.
    QList<QLineEdit *> targets{form_->EditXLabel, form_->EditYLabel};
    for (TStringGrid *grid : {form_->StringGridX, form_->StringGridY})
        if (QLineEdit *box = grid->TypingBox(); box && box->isVisible())
            targets << box;
    QLineEdit *target = pickOne(targets);
    const QString text = texts_.Clipboard();
    const QString name = target == form_->EditXLabel   ? QStringLiteral("the X name box")
                         : target == form_->EditYLabel ? QStringLiteral("the Y name box")
                                                       : QStringLiteral("a typing box");
    begin(
        QStringLiteral("drop the text %1 on %2, the focus in %3").arg(quoted(text), name, where()));
    mayFail_ = true; // a message for a text refused
    QMimeData mime;
    mime.setText(text);
    const QPoint at(below(target->width()), target->height() / 2);
    // Enter, move and drop come in the order of a real drag, with one set of data and one
    // position. They go straight to the line edit, so the focus may be elsewhere, which is why the
    // description names it.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void RandomWindowDriver::wheelOnSheet()
{
    TStringGrid *grid = pickGrid();
    const int steps = below(7) - 3;
    begin(QStringLiteral("wheel %1 on the %2 sheet")
              .arg(steps)
              .arg(QLatin1Char(grid == form_->StringGridX ? 'X' : 'Y')));
    // Qt counts a wheel notch as 120 eighths of a degree. steps runs from -3 to 3, so the angle
    // lies between -360 and 360, and 0 sends a wheel event that turns nothing.
    const QPoint at(30, 30);
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
}

// Gives the activation to the other window, waits until it has really arrived there, and brings it
// back. It serves awayAndBack and also whileDialogShows, so it may run in the middle of another
// action; the trace therefore shows which popup or modal widget is open.
void RandomWindowDriver::leaveWindow()
{
    if (trace_)
        fprintf(stderr, "  ... the window loses its activation (popup %p, modal %p)\n",
                static_cast<void *>(QApplication::activePopupWidget()),
                static_cast<void *>(QApplication::activeModalWidget()));
    elsewhere_->show();
    elsewhere_->activateWindow();
    if (!QTest::qWaitForWindowActive(elsewhere_.get(), 5000))
        fail(QStringLiteral("another window does not become active"));
    elsewhere_->hide();
    activateWindow();
}

void RandomWindowDriver::awayAndBack()
{
    begin(QStringLiteral("the user goes to another program and comes back, from %1").arg(where()));
    leaveWindow();
}

void RandomWindowDriver::whileDialogShows()
{
    // A real dialog or box is a window of its own, which takes the main
    // window's activation until it closes.
    if (percent(30))
        leaveWindow();
}

// ---- The dialogs' answers and what the actions promise ----

std::optional<QString> RandomWindowDriver::answerFileDialog(Platform::FileDialogKind kind)
{
    // The data are handed over as they stand while the dialog shows, before a load can replace
    // them. A path forced by saveAndLoadThroughTheWindow serves one dialog and is then cleared, so
    // the next one is answered at random again.
    const RunFiles::Choice choice = forcedAnswer_
                                        ? files_.Given(kind, *forcedAnswer_, form_->data())
                                        : files_.Choose(kind, form_->data());
    forcedAnswer_.reset();
    if (!files_.Problem().isEmpty())
        fail(files_.Problem());
    // Added before the path goes back, so a crash while the file is read or written names the
    // file.
    more(QStringLiteral(", the dialog answered with ") + RunFiles::Describe(choice));
    choices_ << choice;
    if (choice.answer == RunFiles::Answer::Cancel)
        return std::nullopt;
    return choice.path;
}

// Holds the action to what its file choice promised, given the data now and whether a box was
// shown. With several choices, or a nested action, it cannot tell which state belongs to which
// file, so the files are told to forget the choices and nothing is compared.
void RandomWindowDriver::checkChoices()
{
    const bool errorShown = platform_.errors.size() > errorsBefore_;
    const bool messageShown = platform_.messages.size() > messagesBefore_;
    // With more than one dialog in the action (one while the pages
    // printed) the data may have changed in between.
    if (choices_.size() > 1 || nestedRan_) {
        files_.Forget(choices_);
    } else if (choices_.size() == 1) {
        const RunFiles::Outcome outcome =
            files_.Check(choices_.first(), form_->data(), errorShown, messageShown,
                         errorShown ? platform_.errors.last() : QString());
        if (!outcome.failure.isEmpty())
            fail(outcome.failure);
        else if (!outcome.what.isEmpty())
            tally(outcome.what);
        if (outcome.reportWritten)
            checkCompletedCalculation();
    }
    choices_.clear();
    // The boxes seen so far are accounted for. Moving the marks on lets
    // saveAndLoadThroughTheWindow check its save and its load one after the other within one
    // action.
    errorsBefore_ = platform_.errors.size();
    messagesBefore_ = platform_.messages.size();
}

void RandomWindowDriver::checkCompletedCalculation()
{
    // A completed run empties its values and leaves the focus on 終了.
    if (!form_->valuesX().empty() || !form_->valuesY().empty())
        fail(QStringLiteral("a completed 計算 kept its values"));
    if (form_->MsgLabel->text() != QStringLiteral("計算を終了しました"))
        fail(QStringLiteral("a completed 計算 shows the status ") + form_->MsgLabel->text());
    if (QApplication::focusWidget() != form_->ExitButton)
        fail(QStringLiteral("a completed 計算 left the focus in ") + where());
}

// Writes the listing a second time, straight from the data into a fresh recording printer, and
// compares the lines. That holds only where the printing ran undisturbed: after an error box the
// listing may be cut short, and after a nested action the data may no longer be those printed.
void RandomWindowDriver::checkListing()
{
    if (!printedToRecorder_ || nestedRan_ || platform_.errors.size() > errorsBefore_)
        return;
    ScriptedPlatform::RecordingPrinter expected;
    LineFile listing;
    AssignPrinterFile(listing, expected);
    WritePrintedListing(listing, form_->data());
    tally(QStringLiteral("listings compared"));
    if (platform_.printer.lines != expected.lines)
        fail(QStringLiteral("the listing printed %1 lines where the sheets give %2")
                 .arg(platform_.printer.lines.size())
                 .arg(expected.lines.size()));
}

void RandomWindowDriver::checkBox(const QString &where, const QLineEdit &box,
                                  const QByteArray &held)
{
    // A box shows its text whole, or stands in for a long one with its
    // start; the bytes of a loaded file that are not CP932 show as U+FFFD,
    // which the data keep until the text is edited.
    if (!LongTextBox::Shows(box, held) && TypedTextToCp932(box.text()) != held)
        fail(QStringLiteral("%1 shows %2 where the data hold %3")
                 .arg(where, quoted(box.text()), quoted(FromCp932(held.left(200)))));
}

void RandomWindowDriver::checkSheet(const char *side, TStringGrid &grid)
{
    const SampleSheet &sheet = grid.sheet();
    const QString name = QLatin1String(side);
    // A long sheet is shown through a window of its rows.
    const int held = std::min(sheet.RowCount() - sheet.FixedRows(), SheetTableModel::WindowRows);
    // A sheet of 5 rows with 1 fixed must show 4; one with more free rows than WindowRows shows
    // just WindowRows of them.
    if (grid.model()->rowCount() != held) {
        fail(QStringLiteral("the %1 sheet shows %2 rows where it has %3 and %4 fixed")
                 .arg(name)
                 .arg(grid.model()->rowCount())
                 .arg(sheet.RowCount())
                 .arg(sheet.FixedRows()));
        // With the wrong number of rows, the row comparisons below would only report consequences
        // of it, so the check ends here.
        return;
    }
    if (grid.horizontalHeader()->isVisible() != sheet.HeaderFixed())
        fail(QStringLiteral("the %1 sheet's header shows wrongly").arg(name));
    const QModelIndex current = grid.currentIndex();
    const int currentRow = sheet.CurrentCell().row;
    // The model's row is turned into the sheet's own number before the comparison, because fixed
    // rows and the window of rows shift the two apart.
    if (!current.isValid() || grid.sheetModel().sheetRow(current) != currentRow) {
        fail(QStringLiteral("the %1 sheet shows row %2 as current where the sheet has %3")
                 .arg(name)
                 .arg(current.isValid() ? grid.sheetModel().sheetRow(current) : -1)
                 .arg(currentRow));
        return;
    }
    QWidget *focused = QApplication::focusWidget();
    const bool hasFocus = focused == &grid || grid.isAncestorOf(focused);
    QLineEdit *box = grid.TypingBox();
    // A box is demanded only of the sheet that has the focus, but an open one is compared with its
    // cell in either case.
    if (hasFocus && !box)
        fail(QStringLiteral("the %1 sheet has the focus without a typing box").arg(name));
    if (box)
        checkBox(QStringLiteral("the %1 typing box at row %2").arg(name).arg(currentRow), *box,
                 sheet.Cells(1, currentRow));
}

// Checks what must hold between any two actions, whatever they were: no menu or dialog left open,
// the focus inside the active window, and both sheets and name boxes showing what the data hold.
void RandomWindowDriver::checkWindow()
{
    if (failed())
        return;
    if (QApplication::activePopupWidget() != nullptr)
        fail(QStringLiteral("a menu is left open"));
    if (QApplication::activeModalWidget() != nullptr)
        fail(QStringLiteral("a modal dialog is left open"));
    if (!platform_.unexpected.isEmpty())
        fail(QStringLiteral("a dialog nobody answered: ") + platform_.unexpected.join(u','));
    if (!form_->isActiveWindow())
        fail(QStringLiteral("the window is not active"));
    QWidget *focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != form_.get())
        fail(QStringLiteral("the focus is not in the window"));
    checkSheet("X", *form_->StringGridX);
    checkSheet("Y", *form_->StringGridY);
    checkBox(QStringLiteral("the X name box"), *form_->EditXLabel, form_->data().nameX);
    checkBox(QStringLiteral("the Y name box"), *form_->EditYLabel, form_->data().nameY);
}

void RandomWindowDriver::checkResults()
{
    ResultsWindow *window = form_->findChild<ResultsWindow *>();
    if (failed() || !window || !window->isVisible())
        return;
    // A running update ends, and the results are brought up to date at once.
    LiveResults &live = window->live();
    QDeadlineTimer deadline(60000);
    // Each round asks for the update and then gives events 5 ms to bring it in. The loop ends when
    // the results are current and no update is running; after 60 seconds the run fails instead of
    // hanging.
    for (live.UpdateNow(); !live.IsCurrent() || live.IsUpdating(); live.UpdateNow()) {
        if (deadline.hasExpired())
            return fail(QStringLiteral("結果 does not catch up with the data"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // What the window shows against the estimates of the document computed afresh.
    const ResultsState &shown = *live.state();
    const SampleDocument &document = live.document();
    const char mark = document.decimalMark();
    // Collected here from the document and not from the window's state, so the two sides are
    // independent. X is settled before Y: if both sheets hold a row that is not a number, the
    // window is expected to name the one in X.
    const CollectedSample x =
        CollectedSample::Of(document.sheet(SampleDocument::Side::X),
                            document.NewEntryRow(SampleDocument::Side::X), mark);
    // Counts the comparison itself, since the callers return at once and do not reach the count at
    // the end.
    const auto invalidIs = [&](bool inX, int row) {
        tally(QStringLiteral("results compared"));
        if (!shown.invalid || shown.invalid->inX != inX || shown.invalid->row != row)
            fail(QStringLiteral("結果 does not show %1's row %2 as not a number")
                     .arg(QLatin1String(inX ? "X" : "Y"))
                     .arg(row));
    };
    if (x.invalidRow)
        return invalidIs(true, *x.invalidRow);
    const CollectedSample y =
        CollectedSample::Of(document.sheet(SampleDocument::Side::Y),
                            document.NewEntryRow(SampleDocument::Side::Y), mark);
    if (y.invalidRow)
        return invalidIs(false, *y.invalidRow);
    if (shown.invalid || !shown.failure.isEmpty())
        return fail(QStringLiteral("結果 shows no figures of valid data"));
    const Estimates fresh = Estimate(x.values, x.n, y.values, y.n);
    // The figures must be equal, not merely close.
    if (figuresOf(shown.estimates) != figuresOf(fresh))
        fail(QStringLiteral("結果 shows figures (n %1, %2) other than the data's (n %3, %4)")
                 .arg(shown.estimates.x.n)
                 .arg(shown.estimates.y.n)
                 .arg(fresh.x.n)
                 .arg(fresh.y.n));
    if (shown.nameX != document.name(SampleDocument::Side::X) ||
        shown.nameY != document.name(SampleDocument::Side::Y))
        fail(QStringLiteral("結果 shows names other than the data's"));
    tally(QStringLiteral("results compared"));
}

// ---- The checks of a burst ----

void RandomWindowDriver::checkBurst()
{
    // The check of a burst is framed like an action, so finishAction examines the window and the
    // results once more after the last redo. mayFail_ stays false: an error box while everything
    // is undone or redone is a failure.
    startAction();
    begin(QStringLiteral("check: save and load through the window, undo all, redo all"));
    // Tab takes the focus to a button, closing any box: the visits end.
    form_->LoadButton->setFocus(Qt::TabFocusReason);
    settle();
    // Closing the box may have changed the state, so it is recorded before the save and an undo
    // leading back here finds its digest.
    record();
    saveAndLoadThroughTheWindow();
    if (!failed())
        undoAllAndRedoAll();
    if (!failed())
        finishAction();
}

void RandomWindowDriver::saveAndLoadThroughTheWindow()
{
    const QString path = files_.FreshPath("check");
    // Both dialogs get the same fresh path, so the load reads back what the save has just written.
    forcedAnswer_ = path;
    form_->SaveButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->SaveButton, Qt::Key_Space);
    settle();
    // choices_ gets its entry in answerFileDialog, so a count other than one shows that the key
    // press did not bring up exactly one dialog.
    if (choices_.size() != 1)
        fail(QStringLiteral("保存 showed no dialog"));
    // Empties choices_ as well, so the count after the load starts from zero.
    checkChoices();
    record();
    if (failed())
        return;
    forcedAnswer_ = path;
    form_->LoadButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->LoadButton, Qt::Key_Space);
    settle();
    if (choices_.size() != 1)
        fail(QStringLiteral("読出 showed no dialog"));
    checkChoices();
    record();
}

void RandomWindowDriver::undoAllAndRedoAll()
{
    // Undoes step by step until nothing is left, then redoes all of it, noting the state after
    // each undo. The digests show whether the undone states were ever real, and the noted states
    // show whether each redo takes back exactly one undo. It ends at the state it began with, and
    // the run goes on from there.
    const WindowSnapshot end = WindowSnapshot::Of(form_->data());
    const qsizetype errors = platform_.errors.size();
    QList<WindowSnapshot> undone;
    QStringList steps; // as the undo action names them
    while (undoAction_->isEnabled()) {
        steps << undoAction_->text();
        // The action is still enabled after Limit undos, so the history holds more than it may.
        // This also bounds the loop if undo never runs out.
        if (undone.size() == WindowHistory::Limit) {
            fail(QStringLiteral("more than %1 steps to undo").arg(WindowHistory::Limit));
            return;
        }
        QTest::keyClick(keyTarget(), Qt::Key_Z, Qt::ControlModifier);
        undone << WindowSnapshot::Of(form_->data());
    }
    if (platform_.errors.size() > errors) {
        fail(QStringLiteral("undo showed an error box: ") + platform_.errors.last());
        return;
    }
    // Each undo gives back a state the window showed after one of the
    // actions before, in order.
    qsizetype at = digests_.size() - 1;
    for (qsizetype i = 0; i < undone.size(); ++i) {
        const QByteArray wanted = undone[i].Digest();
        // The search moves only backwards, and digests in between are skipped, since one undo may
        // take back several actions. With states A B C D and undos giving C and then A, it stops
        // at C, passes B and ends at A. Stopping at B after A would fail, as that is out of order.
        while (at >= 0 && digests_[at] != wanted)
            --at;
        if (at < 0) {
            fail(QStringLiteral("undo %1 of %2 (%3) gave data the window never showed before: %4"
                                "\n  the steps, newest first: %5")
                     .arg(i + 1)
                     .arg(undone.size())
                     .arg(steps[i],
                          WindowSnapshot::Difference(i == 0 ? end : undone[i - 1], undone[i]),
                          steps.join(QStringLiteral(", "))));
            return;
        }
    }
    // Each redo gives back the state before the undo it takes back.
    for (qsizetype i = undone.size() - 1; i >= 0; --i) {
        // The two shortcuts are mixed at random within one redo chain, as either must go on where
        // the other left off.
        if (percent(50))
            QTest::keyClick(keyTarget(), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(keyTarget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // With end D and undone holding C, B, A, the first redo (i = 2) must give undone[1], which
        // is B, the next C, and the last (i = 0) D.
        const WindowSnapshot &expected = i == 0 ? end : undone[i - 1];
        const WindowSnapshot now = WindowSnapshot::Of(form_->data());
        if (now != expected) {
            fail(QStringLiteral("redo %1 of %2 did not give back the state before undo %3: %4")
                     .arg(undone.size() - i)
                     .arg(undone.size())
                     .arg(i + 1)
                     .arg(WindowSnapshot::Difference(expected, now)));
            return;
        }
    }
    if (redoAction_->isEnabled())
        fail(QStringLiteral("a step is left to redo after all were redone"));
    if (platform_.errors.size() > errors)
        fail(QStringLiteral("redo showed an error box: ") + platform_.errors.last());
    more(QStringLiteral(" (%1 steps)").arg(undone.size()));
    tally(QStringLiteral("bursts checked"));
    tally(QStringLiteral("steps undone and redone"), static_cast<int>(undone.size()));
}

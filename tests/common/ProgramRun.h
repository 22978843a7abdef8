#pragma once

#include "textio/Cp932.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program as a script or a shell runs it: its arguments, its exit
// status, standard output and standard error, with no display at all (no
// DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM).
struct ProgramOutcome
{
    int status = -1; // -1 when it did not end by itself within a minute
    QByteArray out;
    QByteArray err;
};

// Runs the program in the folder. environment: "NAME=value" sets, "-NAME"
// removes, on top of a C.UTF-8 locale and no display. Standard output
// appends to appendOutputTo when it is given.
inline ProgramOutcome RunProgram(const QString &program, const QString &folder,
                                 const QStringList &arguments, const QStringList &environment = {},
                                 const QString &appendOutputTo = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "LANG", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString &change : environment) {
        if (change.startsWith('-'))
            env.remove(change.mid(1));
        else
            env.insert(change.section('=', 0, 0), change.section('=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    if (!appendOutputTo.isEmpty())
        process.setStandardOutputFile(appendOutputTo, QIODevice::Append);
    process.start(program, arguments);
    ProgramOutcome outcome;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// A data file as 保存 writes it, the names "Ｘ変数" and "Ｙ変数", the values
// separated by blanks: name, count, values, for X then Y.
//   ("1 2", "3") → "Ｘ変数\r\n2\r\n1\r\n2\r\nＹ変数\r\n1\r\n3\r\n" in CP932
inline QByteArray DataFileBytes(const char *x, const char *y)
{
    auto part = [](const char *name, const QByteArray &values) {
        const QByteArrayList lines = values.isEmpty() ? QByteArrayList() : values.split(' ');
        QByteArray bytes = Cp932(name) + "\r\n" + QByteArray::number(lines.size()) + "\r\n";
        for (const QByteArray &line : lines)
            bytes += line + "\r\n";
        return bytes;
    };
    return part("Ｘ変数", x) + part("Ｙ変数", y);
}

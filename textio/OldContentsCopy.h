#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <sys/types.h>

// The copy of a file's old contents that DiskWriter keeps while it rewrites
// the file in place, and the finding of such a copy again where a rewrite
// never ended (the program was killed part-way): the copy is always a named
// file, so that the old contents can be had back.
//
// Beside the file the copy is ".<name>.XXXXXX.old". Where the file's folder
// takes no new entry it is "<name>.<device>-<inode>.XXXXXX.old" in the user's
// own folder for such copies, $XDG_STATE_HOME/ttest, or ~/.local/state/ttest
// where that is not set: device and inode tell the file from others of its
// name, and stay the same while it is rewritten in place. XXXXXX is a fresh
// suffix of letters and digits.
//   "/p/a.dat", "Q7xk2P" → "/p/.a.dat.Q7xk2P.old"
//   "/p/a.dat" (device 2049, inode 131), "Q7xk2P" in "/home/u/.local/state/ttest"
//     → "/home/u/.local/state/ttest/a.dat.2049-131.Q7xk2P.old"
class OldContentsCopy
{
public:
    static constexpr int SuffixLength = 6;

    // A long name is cut so that the copy's name stays within NAME_MAX.
    static QByteArray NameBeside(const QByteArray &target, const QByteArray &suffix);
    static QByteArray NameInFolder(const QByteArray &folder, const QByteArray &target, dev_t device,
                                   ino_t inode, const QByteArray &suffix);

    // The user's folder for copies, made (0700, with the folders above it) when
    // missing; empty when there is no home to make it in, or the folder there
    // is not the user's own.
    static QByteArray MadeUserFolder();

    // The copies that rewrites of the file (or of the file a link names) left
    // beside it and in the user's folder, as paths from the root, in the
    // order of their names. None while a save or a report holds the file's
    // write lock: the copy there is that rewrite's own, and goes when it ends.
    //   a killed rewrite of /p/a.dat → {"/p/.a.dat.Q7xk2P.old"}   a plain file → {}
    static QByteArrayList LeftBehind(const QByteArray &target);

private:
    static QByteArray userFolder();
};

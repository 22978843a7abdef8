#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One object of a program as the accessibility bus shows it.
struct AccessibleNode
{
    int depth = 0;
    QString role; // "push button", "dialog", "text", "table cell", ...
    QString name;
    QString description;
    QString text; // what an object that holds text holds
    QRect box;    // on the screen
    bool showing = false;
    bool focused = false;
    bool enabled = false;

    QPoint centre() const { return box.center(); }
};

// A program's accessible objects in tree order, as accessible-tree.py reads
// them, with the look-ups the desktop tests make.
//   tree.find("push button", "計  算")  → the button, or nothing
//   tree.windows()                      → the titles of its showing windows
class AccessibleTree
{
public:
    AccessibleTree() = default;
    explicit AccessibleTree(const QByteArray &json);

    const std::vector<AccessibleNode> &nodes() const { return nodes_; }
    bool empty() const { return nodes_.empty(); }

    // The first showing object of that role and name.
    std::optional<AccessibleNode> find(const QString &role, const QString &name) const;
    // Every object of that role and name, showing or not.
    std::vector<AccessibleNode> all(const QString &role, const QString &name) const;
    // The titles of the showing top-level windows (frames, dialogs, and the
    // results window's "filler").
    QStringList windows() const;
    // The texts of the labels of the showing dialog of that title, in order:
    // a message box's message.
    QStringList dialogLabels(const QString &title) const;
    // The names of the showing cells of the table of that name, in order.
    QStringList cells(const QString &table) const;
    // The showing top-level window of that title (frame, dialog, filler).
    std::optional<AccessibleNode> window(const QString &title) const;
    // The showing objects of that window.
    std::vector<AccessibleNode> inside(const QString &title) const;
    // The showing object that has the keyboard, if one has.
    std::optional<AccessibleNode> focus() const;

private:
    // The objects under the top-level object at index, up to the next one.
    std::vector<AccessibleNode> below(size_t index) const;

    std::vector<AccessibleNode> nodes_;
};

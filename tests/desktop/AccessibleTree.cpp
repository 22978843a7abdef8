/*
 * Parses a JSON array into a flat vector of nodes and answers look-ups by scanning it from the
 * front. No parent links are kept: the order of the vector and each node's depth carry the tree,
 * so an object's descendants are the deeper nodes that follow it. Depth 1 marks a top-level
 * window. Look-ups hand out copies of nodes, which stay usable after the tree is replaced by a
 * newer one.
 */
#include "AccessibleTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Bytes that are not a JSON array leave the tree empty, and a missing key leaves a zero, an empty
// string or false, so nothing here reports bad input.
AccessibleTree::AccessibleTree(const QByteArray &json)
{
    for (const QJsonValue &value : QJsonDocument::fromJson(json).array()) {
        const QJsonObject object = value.toObject();
        const QJsonArray box = object.value(QStringLiteral("box")).toArray();
        AccessibleNode node;
        node.depth = object.value(QStringLiteral("depth")).toInt();
        node.role = object.value(QStringLiteral("role")).toString();
        node.name = object.value(QStringLiteral("name")).toString();
        node.description = object.value(QStringLiteral("description")).toString();
        node.text = object.value(QStringLiteral("text")).toString();
        // The four numbers are x, y, width and height; a missing box gives a zero-sized rectangle,
        // for which isEmpty() holds.
        node.box =
            QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
        node.showing = object.value(QStringLiteral("showing")).toBool();
        node.focused = object.value(QStringLiteral("focused")).toBool();
        node.enabled = object.value(QStringLiteral("enabled")).toBool();
        nodes_.push_back(node);
    }
}

std::optional<AccessibleNode> AccessibleTree::find(const QString &role, const QString &name) const
{
    for (const AccessibleNode &node : nodes_)
        if (node.showing && node.role == role && node.name == name)
            return node;
    return std::nullopt;
}

std::vector<AccessibleNode> AccessibleTree::all(const QString &role, const QString &name) const
{
    std::vector<AccessibleNode> found;
    for (const AccessibleNode &node : nodes_)
        if (node.role == role && node.name == name)
            found.push_back(node);
    return found;
}

QStringList AccessibleTree::windows() const
{
    QStringList titles;
    for (const AccessibleNode &node : nodes_)
        if (node.depth == 1 && node.showing)
            titles << node.name;
    return titles;
}

std::vector<AccessibleNode> AccessibleTree::below(size_t index) const
{
    std::vector<AccessibleNode> inside;
    // Stops at the first node no deeper than the starting one, be it a sibling or an ancestor's
    // sibling. With depths 1, 2, 3, 2, 1, below(0) gives nodes 1 to 3 and below(1) gives node 2
    // alone.
    for (size_t i = index + 1; i < nodes_.size() && nodes_[i].depth > nodes_[index].depth; ++i)
        inside.push_back(nodes_[i]);
    return inside;
}

QStringList AccessibleTree::dialogLabels(const QString &title) const
{
    QStringList labels;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // The role is checked too, so a frame with the same title as the message box is passed
        // over.
        if (nodes_[i].depth != 1 || !nodes_[i].showing || nodes_[i].name != title ||
            (nodes_[i].role != u"dialog" && nodes_[i].role != u"alert"))
            continue;
        for (const AccessibleNode &node : below(i))
            if (node.showing && node.role == u"label")
                labels << node.name;
        // Only the first match counts; labels of a second dialog with this title are not mixed in.
        break;
    }
    return labels;
}

// The table may sit at any depth. An empty list means either no such showing table or one without
// showing cells.
QStringList AccessibleTree::cells(const QString &table) const
{
    QStringList texts;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].role != u"table" || nodes_[i].name != table || !nodes_[i].showing)
            continue;
        for (const AccessibleNode &node : below(i))
            if (node.showing && node.role == u"table cell")
                texts << node.name;
        break;
    }
    return texts;
}

std::optional<AccessibleNode> AccessibleTree::window(const QString &title) const
{
    for (const AccessibleNode &node : nodes_)
        if (node.depth == 1 && node.showing && node.name == title)
            return node;
    return std::nullopt;
}

std::vector<AccessibleNode> AccessibleTree::inside(const QString &title) const
{
    std::vector<AccessibleNode> showing;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].depth != 1 || !nodes_[i].showing || nodes_[i].name != title)
            continue;
        for (const AccessibleNode &node : below(i))
            if (node.showing)
                showing.push_back(node);
        break;
    }
    return showing;
}

std::optional<AccessibleNode> AccessibleTree::focus() const
{
    // Depth 1 is left out so that a window marked as focused does not hide the focused object
    // inside it.
    for (const AccessibleNode &node : nodes_)
        if (node.showing && node.focused && node.depth > 1)
            return node;
    return std::nullopt;
}

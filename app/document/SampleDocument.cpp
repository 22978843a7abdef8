#include "app/document/SampleDocument.h"

SampleDocument::SampleDocument() : modelX_(data_.sheetX, this), modelY_(data_.sheetY, this)
{
    for (const auto &[model, part] : {std::pair{&modelX_, SheetX}, std::pair{&modelY_, SheetY}}) {
        auto mark = [this, part = part] { announce(part); };
        connect(model, &QAbstractItemModel::dataChanged, this, mark);
        connect(model, &QAbstractItemModel::rowsInserted, this, mark);
        connect(model, &QAbstractItemModel::rowsRemoved, this, mark);
        connect(model, &QAbstractItemModel::modelReset, this, mark);
        connect(model, &SheetTableModel::newEntryRowChanged, this, mark);
    }
}

void SampleDocument::SetName(Side side, const QByteArray &name)
{
    QByteArray &held = side == Side::X ? data_.nameX : data_.nameY;
    if (held == name)
        return;
    held = name;
    announce(side == Side::X ? NameX : NameY);
}

void SampleDocument::SetValueTitle(const QByteArray &title)
{
    if (data_.valueTitle == title)
        return;
    data_.valueTitle = title;
    announce(ValueTitle);
}

void SampleDocument::SetDecimalMark(char decimalMark)
{
    if (decimalMark == decimalMark_)
        return;
    decimalMark_ = decimalMark;
    modelX_.SetDecimalMark(decimalMark);
    modelY_.SetDecimalMark(decimalMark);
    announce(DecimalMark);
}

void SampleDocument::announce(Parts parts)
{
    if (parts & (SheetX | DecimalMark))
        ++revisions_[0];
    if (parts & (SheetY | DecimalMark))
        ++revisions_[1];
    if (parts & (NameX | NameY))
        ++namesRevision_;
    emit changed(parts);
}

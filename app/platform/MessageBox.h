#pragma once

#include <QByteArrayView>

// The modal message box: captioned with the application's title, the text,
// no icon, one OK button. Returns when the user has closed it.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    virtual void ShowMessage(QByteArrayView cp932Text) = 0;
};

#pragma once

#include "analysis/MessageBox.h"

// The busy cursor over the program while an action works on a large amount
// of data (a load, a save, a calculation, a listing), as desktop programs
// show it; the ordinary cursor comes back when the object goes, on every way
// out of the action, failures included, or earlier with end(), before a box
// or dialog the user has to answer.
//   { BusyCursor busy; work(); }   → busy during work(), ordinary after
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // The ordinary cursor again; once only, later calls do nothing.
    void end();

    // A message box shown during the busy work: the cursor gives way first.
    class BoxInFront : public MessageBox
    {
    public:
        BoxInFront(BusyCursor &busy, MessageBox &box) : busy_(busy), box_(box) {}
        void ShowMessage(QByteArrayView cp932Text) override
        {
            busy_.end();
            box_.ShowMessage(cp932Text);
        }

    private:
        BusyCursor &busy_;
        MessageBox &box_;
    };

private:
    bool busy_ = true;
};
